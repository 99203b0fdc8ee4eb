/*
 * Builds a saver from a Glimmer program, a description and a list of entries given on the command
 * line. RunGlimmerMake sorts options from operands, lets EntryFor check each entry and turn it
 * into the text the saver stores, and checks and trims the description. Only then does it call
 * WriteSaverFile, so input refused earlier leaves the output path untouched. Problems go to err,
 * where most name the file or the entry's position counted from 1.
 */
#include "tools/glimmer-make/GlimmerMake.h"

#include "platform/kernel/Module.h"
#include "saverfile/ComposeEntry.h"
#include "saverfile/EntryFile.h"
#include "saverfile/EntryText.h"
#include "saverfile/ImageTrailer.h"
#include "saverfile/SaverDescription.h"
#include "platform/kernel/Utf8.h"
#include "saverfile/SaverLayout.h"
#include "saverfile/SaverWriter.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string_view>

#include <sys/stat.h>

namespace {

constexpr char USAGE[] =
    "usage: glimmer-make [--no-store] OUTPUT.SCR \"Description\" ENTRY...\n"
    "  ENTRY is an image entry as in CONTROL.INI (path,red,green,blue,seconds,delay,options)\n"
    "  or the path of a BMP or AVI file, which is shown on black for 10 seconds, floating.\n"
    "  --no-store  store no files in the saver: it reads them from their paths\n";

struct Options {
  bool Store = true;
  bool Help = false;
  std::vector<std::string> Operands;
};

// Options may stand anywhere among the operands until "--", after which everything is an operand.
// That allows a description such as -Lakes. A lone "-" is an operand as well.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::ostream& err) {
  Options options;
  bool optionsEnded = false;
  for (const std::string& arg : args) {
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      options.Operands.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--no-store") {
      options.Store = false;
    } else if (arg == "--help" || arg == "-h") {
      options.Help = true;
    } else {
      err << "glimmer-make: unknown option " << arg << "\n" << USAGE;
      return std::nullopt;
    }
  }
  return options;
}

// The settings of a new entry in the maker's image settings dialog.
ShowSettings NewEntrySettings(const std::string& path) {
  ShowSettings settings;
  settings.ImagePath = path;
  settings.BackColor = {0, 0, 0};
  settings.Seconds = 10;
  settings.DelayMs = 10;
  settings.Flip = settings.Twirl = settings.Invert = false;
  settings.Floating = true;
  return settings;
}

// A saver made without its files reads them from their paths wherever it
// runs, so paths are made absolute.
std::string AbsolutePath(const std::string& path) {
  // If no absolute path can be formed, the path is used as given. Normalising works on the text
  // alone, so /a/../b.bmp becomes /b.bmp without a look at links on the disk.
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

// True when the text after an entry's path starts with the five numbers
// of an entry: red, green, blue, seconds and delay.
bool HasEntryFields(const std::string& operand) {
  // Here at is the comma before a field and next the one after it, or the end of the text for the
  // last field. In a.bmp,0,0,0,1 the fourth number ends the text, so the fifth round finds no
  // comma and returns false. In co,mma.bmp,0,0,0,1,1 the first field is mma.bmp, which is no
  // number.
  std::size_t at = operand.find(',');
  for (int field = 1; field <= 5; ++field) {
    if (at == std::string::npos) return false;
    const std::size_t next = operand.find(',', at + 1);
    const std::size_t end = next == std::string::npos ? operand.size() : next;
    if (!DecimalValue(std::string_view(operand).substr(at + 1, end - at - 1))) return false;
    at = next;
  }
  return true;
}

// True for directories and other kinds too, so that they go on to CheckEntryFile and get a message
// that fits them.
bool Exists(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0;
}

// The entry text for one ENTRY operand, or nothing after reporting why not.
std::optional<std::string> EntryFor(const std::string& operand, int position, std::ostream& err) {
  const std::string which = " (entry " + std::to_string(position) + ")";
  // A file whose own name holds a comma is a path, not an entry text.
  const bool isPath = PathFitsEntry(operand) || Exists(operand);
  // An existing file with a comma in its name passes here as a path, and is refused further down
  // with the comma as the reason. If no such file exists, the operand can only be an entry text
  // and needs its five numbers.
  if (!isPath && !HasEntryFields(operand)) {
    err << "glimmer-make: entry " << position << " is neither a file nor an entry text"
        << " (path,red,green,blue,seconds,delay[,options]; a path holds no comma): " << operand << "\n";
    return std::nullopt;
  }
  const std::string path = isPath ? operand : EntryPath(operand);
  // Reached by a text such as ,0,0,0,1,1 that has its numbers but nothing before the first comma.
  if (path.empty()) {
    err << "glimmer-make: entry " << position << " names no file: " << operand << "\n";
    return std::nullopt;
  }
  // The checks run on the absolute path because that is what the saver stores: a comma in the
  // current folder's name counts even if the operand has none.
  const std::string absolute = AbsolutePath(path);
  const EntryFileCheck check = CheckEntryFile(absolute);
  // Handled apart from the other problems because this one carries a system error to explain it.
  if (check.Status == EntryFileStatus::Unreadable) {
    err << "glimmer-make: cannot read " << absolute << which << ": " << std::strerror(check.Error) << "\n";
    return std::nullopt;
  }
  if (check.Status != EntryFileStatus::Usable) {
    err << "glimmer-make: " << absolute << which << " " << EntryFileProblem(check.Status) << "\n";
    return std::nullopt;
  }
  // A path gets the text of the default settings, composed with an empty path so that it can be
  // joined on: /p/one.bmp plus ,0,0,0,10,10,,Floating. An entry text keeps everything from its
  // first comma as it was typed.
  const std::string entry =
      isPath ? absolute + ComposeEntryText(NewEntrySettings("")) : absolute + operand.substr(operand.find(','));
  // Measured on the finished text, since making the path absolute can lengthen it beyond what was
  // typed.
  if (entry.size() > MAX_TRAILER_ENTRY_TEXT) {
    err << "glimmer-make: entry " << position << " is longer than the " << MAX_TRAILER_ENTRY_TEXT
        << " characters a saver's entry holds: " << entry << "\n";
    return std::nullopt;
  }
  return entry;
}

// The switch has no default, so a compiler can warn when SaveStatus gains a value without a
// message here. The system's reason is printed only for failures that stem from a file operation.
void ReportFailure(const SaveResult& result, std::ostream& err) {
  const char* reason = std::strerror(result.Error);
  switch (result.Status) {
    case SaveStatus::Saved:
      break;
    case SaveStatus::ProgramUnreadable:
      err << "glimmer-make: cannot read the Glimmer program " << result.Path << ": " << reason << "\n";
      break;
    case SaveStatus::NotGlimmerProgram:
      err << "glimmer-make: " << result.Path << " is not a Glimmer program (it has no saver record)\n";
      break;
    case SaveStatus::CannotCreate:
      err << "glimmer-make: cannot create " << result.Path << ": " << reason << "\n";
      break;
    case SaveStatus::EntryFileMissing:
      err << "glimmer-make: cannot read " << result.Path << " (entry " << result.Entry << "): " << reason << "\n";
      break;
    case SaveStatus::IoError:
      err << "glimmer-make: error on " << result.Path << ": " << reason << "\n";
      break;
    case SaveStatus::TargetNotAFile:
      err << "glimmer-make: " << result.Path << " is a " << result.Kind
          << ", not a regular file: a saver is written only to a file\n";
      break;
    case SaveStatus::TargetIsRunning:
      err << "glimmer-make: " << result.Path << " is this running program: it is not replaced\n";
      break;
    case SaveStatus::TargetIsProgram:
      err << "glimmer-make: " << result.Path << " is the Glimmer program the saver is made from: it is not replaced\n";
      break;
  }
}

}  // namespace

// Only forms the path next to the running program. Whether a file is there shows when the saver is
// written.
std::string GlimmerBesideTool() {
  const std::filesystem::path self = ModuleFileName();
  return (self.parent_path() / "glimmer").string();
}

int RunGlimmerMake(const std::vector<std::string>& args, const std::string& programPath,
                   std::ostream& out, std::ostream& err) {
  const std::optional<Options> options = ParseOptions(args, err);
  if (!options) return EXIT_USAGE;
  if (options->Help) {
    out << USAGE;
    return 0;
  }
  // The least that makes sense is an output, a description and one entry.
  if (options->Operands.size() < 3) {
    err << USAGE;
    return EXIT_USAGE;
  }
  const std::string& output = options->Operands[0];
  std::string description = options->Operands[1];
  const std::vector<std::string> operands(options->Operands.begin() + 2, options->Operands.end());
  // Checked before the loop below, which uses each position as an index into list.Entries.
  if (operands.size() > static_cast<std::size_t>(MAX_IMAGES)) {
    err << "glimmer-make: " << operands.size() << " entries given; a saver holds at most " << MAX_IMAGES << "\n";
    return 1;
  }

  ImageList list;
  for (std::size_t i = 0; i < operands.size(); ++i) {
    // Entries are stored from index 1, and Count is the index of the last one. The same number
    // appears in the messages.
    const int position = static_cast<int>(i) + 1;
    const std::optional<std::string> entry = EntryFor(operands[i], position, err);
    // Stops at the first bad entry, which EntryFor has already reported.
    if (!entry) return 1;
    list.Entries[static_cast<std::size_t>(position)] = *entry;
    list.Count = static_cast<std::int16_t>(position);
  }

  const std::string problem = DescriptionProblem(description);
  if (!problem.empty()) {
    err << "glimmer-make: the description \"" << description << "\" cannot be used: " << problem << "\n";
    return 1;
  }
  // Compares the trimmed text, so losing blanks at the ends does not count as a cut: "  Lakes  "
  // gives no warning. It has to be worked out before the next line replaces the description.
  const bool cut = TrimmedDescription(description).size() > MAX_DESCRIPTION;
  description = StoredDescription(description);
  if (cut) {
    err << "glimmer-make: warning: the description is cut to " << utf8::Count(description)
        << " characters (it may hold " << MAX_DESCRIPTION << " bytes): \"" << description << "\"\n";
  }

  const SaveResult result = WriteSaverFile(programPath, output, description, list, options->Store);
  if (result.Status != SaveStatus::Saved) {
    ReportFailure(result, err);
    return 1;
  }
  out << "glimmer-make: made " << output << " with " << list.Count << (list.Count == 1 ? " entry" : " entries")
      << (options->Store ? ", files stored" : ", files read from their paths") << "\n";
  return 0;
}
