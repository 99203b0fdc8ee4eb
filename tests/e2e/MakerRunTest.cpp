// The maker run as a user would: the built glimmer headless on the virtual
// clock with an input script. Where dialogs and controls are, and what
// they show, is read from the script's 'windows' lists; a few pixels of
// snapshots show what was drawn.
#include "tests/support/Png.h"
#include "tests/e2e/HeadlessRun.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <sys/mount.h>
#include <sys/wait.h>

namespace {

using testsupport::ReadText;
using testsupport::TempDir;
using testsupport::WriteText;

using e2e::Quoted;

// One line of a 'windows' list.
struct WindowLine {
  std::string Handle, Parent, ClassName;
  int Id = 0, X = 0, Y = 0, Width = 0, Height = 0, ClientWidth = 0, ClientHeight = 0;
  bool Visible = false, Enabled = false, Focused = false, Checked = false;
  std::string Text;
};

std::vector<WindowLine> ReadWindows(const std::string& path) {
  std::vector<WindowLine> windows;
  std::istringstream in(ReadText(path));
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> f;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
      f.push_back(line.substr(start, tab - start));
    }
    f.push_back(line.substr(start));
    if (f.size() < 15) continue;
    WindowLine w;
    w.Handle = f[0];
    w.Parent = f[1];
    w.ClassName = f[2];
    w.Id = std::stoi(f[3]);
    w.X = std::stoi(f[4]);
    w.Y = std::stoi(f[5]);
    w.Width = std::stoi(f[6]);
    w.Height = std::stoi(f[7]);
    w.ClientWidth = std::stoi(f[8]);
    w.ClientHeight = std::stoi(f[9]);
    w.Visible = f[10] == "1";
    w.Enabled = f[11] == "1";
    w.Focused = f[12] == "1";
    w.Checked = f[13] == "1";
    w.Text = f[14];
    windows.push_back(w);
  }
  return windows;
}

// A dialog or message box by its caption (an owned window lists its owner
// as its parent).
const WindowLine* TopLevel(const std::vector<WindowLine>& windows, const std::string& text) {
  for (const WindowLine& w : windows) {
    if (w.Text == text && w.ClassName != "BUTTON" && w.ClassName != "STATIC") return &w;
  }
  return nullptr;
}

const WindowLine* Control(const std::vector<WindowLine>& windows, const WindowLine& dialog, int id) {
  for (const WindowLine& w : windows) {
    if (w.Parent == dialog.Handle && w.Id == id) return &w;
  }
  return nullptr;
}

class MakerRunTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(dir_.File("windows")); }

  // Runs program with argument under the script; returns the exit status.
  // What the program says on standard error is kept in Errors.
  int Run(const std::string& program, const std::string& argument, const std::string& script) {
    return e2e::RunHeadless(dir_, program, argument, script, Settings, &Errors);
  }
  std::vector<WindowLine> Windows(const std::string& name) { return ReadWindows(dir_.File(name)); }
  std::string ControlIni() { return ReadText(dir_.File("windows/CONTROL.INI")); }
  std::uint32_t Pixel(const std::string& png, int x, int y) { return e2e::SnapshotPixel(dir_, png, x, y); }
  // Two pictures of grey ramps in the list: entry 1 on white, entry 2 on
  // black (colours the pictures' palettes hold exactly).
  void ListTwoImages() {
    testsupport::WriteBytes(dir_.File("one.bmp"), testsupport::MakeBmp8(40, 30));
    testsupport::WriteBytes(dir_.File("two.bmp"), testsupport::MakeBmp8(30, 40));
    WriteText(dir_.File("windows/CONTROL.INI"),
              "[Screen Saver.Glimmer]\nimage1=" + dir_.File("one.bmp") + ",255,255,255,1,10,,Floating\nimage2=" +
                  dir_.File("two.bmp") + ",0,0,0,1,10,,Centered\nFileSave=" + dir_.Path().string() + "/\n");
  }
  // Save as New Screensaver with a typed name and description.
  static std::string SaveScript(int at, const std::string& name, const std::string& description) {
    std::ostringstream s;
    s << "at " << at << " key Alt+S\n"
      << "at " << at + 300 << " type " << name << "\n"
      << "at " << at + 400 << " key Return\n"
      << "at " << at + 800 << " type " << description << "\n"
      << "at " << at + 900 << " key Return\n";
    return s.str();
  }

  TempDir dir_;
  std::string Errors;
  // More settings for the runs, each "NAME=value ".
  std::string Settings;
};

TEST_F(MakerRunTest, TheMakerOpensItsDialogCentredAndEnterEndsItWritingTheOptions) {
  ASSERT_EQ(Run(GLIMMER_EXECUTABLE, "", "at 300 windows open.txt\nat 310 snapshot open.png\nat 400 key Return\n"
                                        "at 3000 windows late.txt\n"),
            0);
  const auto windows = Windows("open.txt");
  const WindowLine* dialog = TopLevel(windows, "Glimmer Configuration");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->ClassName, "GlimmerConfigDialog");
  // Centred as CenterOnScreen says, without a caption's height.
  const int w = dialog->ClientWidth;
  const int h = dialog->ClientHeight;
  EXPECT_EQ(dialog->X, 320 - w / 2);
  EXPECT_EQ(dialog->Y, 209 - h / 2);
  EXPECT_EQ(dialog->Width - w, dialog->Height - h);  // two equal frames, no caption
  const WindowLine* list = Control(windows, *dialog, 501);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Text, "<Click here to add an image to the list>");
  const WindowLine* exitButton = Control(windows, *dialog, 2);
  ASSERT_NE(exitButton, nullptr);
  EXPECT_TRUE(exitButton->Focused);
  for (int id : {104, 105, 701, 702, 801}) EXPECT_NE(Control(windows, *dialog, id), nullptr) << id;
  // Light grey under the list's frame, the list white, the logo's blue letters.
  const WindowLine* frame = Control(windows, *dialog, 803);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(Pixel("open.png", frame->X + 2, frame->Y + frame->Height - 4), 0xC0C0C0u);
  EXPECT_EQ(Pixel("open.png", list->X + list->Width / 2, list->Y + list->Height - 10), 0xFFFFFFu);
  const WindowLine* logo = Control(windows, *dialog, 801);
  ASSERT_NE(logo, nullptr);
  int blue = 0;
  for (int x = 0; x < logo->Width; ++x) {
    if (Pixel("open.png", logo->X + x, logo->Y + 28) == 0x0000FFu) ++blue;
  }
  EXPECT_GT(blue, 10);
  // Enter chose Exit Program: the program ended and wrote its options.
  EXPECT_TRUE(Windows("late.txt").empty());
  const std::string ini = ControlIni();
  EXPECT_NE(ini.find("MakeSetup=0"), std::string::npos);
  EXPECT_NE(ini.find("StoreBitmaps=1"), std::string::npos);
}

TEST_F(MakerRunTest, AtScaleTwoTheMakersWindowsAreTwiceAsLargeAndAClickLandsOnWhatIsDrawn) {
  ASSERT_EQ(Run(GLIMMER_EXECUTABLE, "", "at 300 windows one.txt\nat 400 key Return\n"), 0);
  const auto one = Windows("one.txt");
  const WindowLine* dialog = TopLevel(one, "Glimmer Configuration");
  ASSERT_NE(dialog, nullptr);
  const WindowLine* test = nullptr;
  for (const WindowLine& w : one) {
    if (w.Parent == dialog->Handle && w.ClassName == "BUTTON" && w.Text == "&Test") test = &w;
  }
  ASSERT_NE(test, nullptr);

  // Test's centre at scale 2: with an empty list it asks for an image first.
  Settings = "GLIMMER_SCALE=2 ";
  const std::string click = "click " + std::to_string(2 * test->X + test->Width) + " " +
                            std::to_string(2 * test->Y + test->Height);
  ASSERT_EQ(Run(GLIMMER_EXECUTABLE, "", "at 300 windows two.txt\nat 400 " + click +
                                            "\nat 700 windows box.txt\nat 800 key Return\nat 1000 stop\n"),
            0);
  const auto two = Windows("two.txt");
  ASSERT_EQ(two.size(), one.size());
  const auto twice = [](int small, int large) { return std::abs(large - 2 * small) <= 1; };
  for (std::size_t i = 0; i < one.size(); ++i) {
    const WindowLine& a = one[i];
    const WindowLine& b = two[i];
    EXPECT_EQ(b.Text, a.Text);
    EXPECT_TRUE(twice(a.X, b.X) && twice(a.Y, b.Y)) << a.Text << " at " << b.X << "," << b.Y;
    EXPECT_TRUE(twice(a.Width, b.Width) && twice(a.Height, b.Height)) << a.Text << " " << b.Width << "x" << b.Height;
    EXPECT_TRUE(twice(a.ClientWidth, b.ClientWidth) && twice(a.ClientHeight, b.ClientHeight)) << a.Text;
  }
  EXPECT_NE(TopLevel(Windows("box.txt"), "Unable to test new saver"), nullptr);
}

TEST_F(MakerRunTest, TestWithAnEmptyListAsksForAnImageAndTheOptionsToggle) {
  // Alt+T is Test; the message box's Enter closes it; Alt+F and Alt+W are
  // the mnemonics of the two painted options.
  ASSERT_EQ(Run(GLIMMER_EXECUTABLE, "",
                "at 300 key Alt+T\nat 600 windows box.txt\nat 700 key Return\nat 900 key Alt+F\n"
                "at 1000 key Alt+W\nat 1100 windows after.txt\nat 1200 key Escape\n"),
            0);
  EXPECT_NE(TopLevel(Windows("box.txt"), "Unable to test new saver"), nullptr);
  EXPECT_NE(Errors.find("Please select a new image first."), std::string::npos);
  EXPECT_NE(TopLevel(Windows("after.txt"), "Glimmer Configuration"), nullptr);
  const std::string ini = ControlIni();
  EXPECT_NE(ini.find("MakeSetup=1"), std::string::npos);
  EXPECT_NE(ini.find("StoreBitmaps=0"), std::string::npos);
}

TEST_F(MakerRunTest, ANewEntryIsChosenTestedFullScreenAndStoredThroughTheImageSettings) {
  testsupport::WriteBytes(dir_.File("lake.bmp"), testsupport::MakeBmp8(40, 30));
  ASSERT_EQ(Run(GLIMMER_EXECUTABLE, "", "at 300 windows open.txt\nat 400 stop\n"), 0);
  const auto open = Windows("open.txt");
  const WindowLine* config = TopLevel(open, "Glimmer Configuration");
  ASSERT_NE(config, nullptr);
  const WindowLine* list = Control(open, *config, 501);
  ASSERT_NE(list, nullptr);
  // A click on the list's first line opens the settings of a new entry;
  // 300 ms later the file dialog, then the colour dialog (Right: the
  // basic colour after black). Test shows it full-screen; a key brings the
  // configuration dialog back, which reopens the settings; OK stores it.
  std::ostringstream script;
  script << "at 300 click " << list->X + 40 << " " << list->Y + 6 << "\n"
         << "at 400 windows settings.txt\nat 550 windows early.txt\nat 800 windows file.txt\n"
         << "at 900 type " << dir_.File("lake.bmp") << "\nat 1000 key Return\n"
         << "at 1300 windows colour.txt\nat 1350 key Right\nat 1400 key Return\n"
         << "at 1600 key Alt+T\nat 2500 snapshot test.png\nat 2500 windows test.txt\nat 3000 key Space\n"
         << "at 3800 windows back.txt\nat 3900 key Alt+O\nat 4200 windows stored.txt\nat 4300 key Escape\n";
  ASSERT_EQ(Run(GLIMMER_EXECUTABLE, "", script.str()), 0);

  const auto settingsWindows = Windows("settings.txt");
  const WindowLine* settings = TopLevel(settingsWindows, "Image Options");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(Control(settingsWindows, *settings, 201)->Text, "10");
  EXPECT_EQ(Control(settingsWindows, *settings, 202)->Text, "10");
  EXPECT_EQ(TopLevel(Windows("early.txt"), "Select a .BMP (image) or .AVI (movie) file..."), nullptr);
  const auto file = Windows("file.txt");
  const WindowLine* fileDialog = TopLevel(file, "Select a .BMP (image) or .AVI (movie) file...");
  ASSERT_NE(fileDialog, nullptr);
  EXPECT_EQ(Control(file, *fileDialog, 100)->Text, "*.bmp");
  EXPECT_NE(TopLevel(Windows("colour.txt"), "Color"), nullptr);

  // The test: the saver window alone, the entry on its background.
  const auto test = Windows("test.txt");
  ASSERT_FALSE(test.empty());
  EXPECT_EQ(test.front().ClassName, "WindowScreenSaverClass");
  EXPECT_EQ(TopLevel(test, "Glimmer Configuration"), nullptr);
  int width = 0;
  int height = 0;
  const auto pixels = testsupport::ReadPng(dir_.File("test.png"), &width, &height);
  ASSERT_EQ(pixels.size(), 640u * 480u);
  const std::uint32_t background = pixels[2 * 640 + 2];
  EXPECT_EQ(pixels[477 * 640 + 637], background);
  EXPECT_NE(background, 0x008080u);  // not the desktop's
  const auto picture = std::count_if(pixels.begin(), pixels.end(), [&](std::uint32_t p) { return p != background; });
  EXPECT_GT(picture, 40 * 30 / 2);

  // Back: the settings of the tested entry, which the list does not hold
  // yet, so no line is selected.
  const auto back = Windows("back.txt");
  settings = TopLevel(back, "Image Options");
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(Control(back, *settings, 201)->Text, "10");
  config = TopLevel(back, "Glimmer Configuration");
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(Control(back, *config, 501)->Text, "<Click here to add an image to the list>");

  const auto stored = Windows("stored.txt");
  config = TopLevel(stored, "Glimmer Configuration");
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(Control(stored, *config, 501)->Text, "<Click here to add an image to the list> | " + dir_.File("lake.bmp"));
  EXPECT_NE(ControlIni().find("image1=" + dir_.File("lake.bmp") + ",128,128,0,10,10,,Floating\n"), std::string::npos)
      << ControlIni();
}

TEST_F(MakerRunTest, TestRunsTheWholeListAndTheDialogComesBackAfterAKey) {
  ListTwoImages();
  ASSERT_EQ(Run(GLIMMER_EXECUTABLE, "",
                "at 300 windows list.txt\nat 400 key Alt+T\nat 1000 snapshot first.png\n"
                "at 4200 snapshot second.png\nat 4400 key Space\nat 5000 windows back.txt\nat 5100 key Escape\n"),
            0);
  const auto list = Windows("list.txt");
  const WindowLine* dialog = TopLevel(list, "Glimmer Configuration");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Control(list, *dialog, 501)->Text, "<Click here to add an image to the list> | " + dir_.File("one.bmp") +
                                                   " | " + dir_.File("two.bmp"));
  // The whole list full-screen, each entry on its own background.
  EXPECT_EQ(Pixel("first.png", 2, 2), 0xFFFFFFu);
  EXPECT_EQ(Pixel("second.png", 2, 2), 0x000000u);
  EXPECT_NE(TopLevel(Windows("back.txt"), "Glimmer Configuration"), nullptr);
}

TEST_F(MakerRunTest, SaveAsNewScreensaverMakesASaverThatRunsAndSavingAgainAsksFirst) {
  ListTwoImages();
  ASSERT_EQ(Run(GLIMMER_EXECUTABLE, "", SaveScript(300, "pictures", "Two Pictures") +
                                            "at 1700 windows saved.txt\nat 1800 key Return\nat 2000 key Escape\n"
                                            "at 2500 windows late.txt\nat 2600 stop\n"),
            0);
  // The configuration dialog has the keyboard again: Esc ended the program.
  EXPECT_TRUE(Windows("late.txt").empty());
  const std::string saver = dir_.File("PICTURES.SCR");
  ASSERT_TRUE(std::filesystem::exists(saver));
  const auto saved = Windows("saved.txt");
  const WindowLine* notice = TopLevel(saved, "Screen Saver File Created!");
  ASSERT_NE(notice, nullptr);
  // The window list shows the notice's line breaks as blanks.
  EXPECT_EQ(Control(saved, *notice, 101)->Text,
            "You may need to close Desktop and re-open it to find your new saver in the saver list.  "
            "To put it on your desktop: glimmer-desktop install " + saver);
  EXPECT_NE(ControlIni().find("SaverDesc=Two Pictures"), std::string::npos);

  // The new saver shows its own pictures from its own file.
  std::filesystem::rename(dir_.File("one.bmp"), dir_.File("gone.bmp"));
  ASSERT_EQ(Run(saver, "/s", "at 500 snapshot one.png\nat 4000 snapshot two.png\nat 4100 key Escape\n"), 0);
  EXPECT_EQ(Pixel("one.png", 2, 2), 0xFFFFFFu);
  EXPECT_EQ(Pixel("two.png", 2, 2), 0x000000u);
  std::filesystem::rename(dir_.File("gone.bmp"), dir_.File("one.bmp"));

  // The same name again: FileExists; Cancel goes back to the file dialog.
  const auto before = std::filesystem::last_write_time(saver);
  ASSERT_EQ(Run(GLIMMER_EXECUTABLE, "",
                "at 300 key Alt+S\nat 600 type pictures\nat 700 key Return\nat 1000 windows exists.txt\n"
                "at 1100 key Escape\nat 1400 windows again.txt\nat 1500 key Escape\nat 1800 stop\n"),
            0);
  EXPECT_NE(TopLevel(Windows("exists.txt"), "File Already  Exists"), nullptr);
  EXPECT_NE(TopLevel(Windows("again.txt"), "File Save As"), nullptr);
  EXPECT_EQ(std::filesystem::last_write_time(saver), before);
}

TEST_F(MakerRunTest, WithMakeInstallProgramACopyOfTheMakersSetupProgramGoesBesideTheNewSaver) {
  ListTwoImages();
  WriteText(dir_.File("windows/CONTROL.INI"), ReadText(dir_.File("windows/CONTROL.INI")) + "MakeSetup=1\n");
  // A maker of its own in a directory without the setup program.
  std::filesystem::create_directories(dir_.File("maker"));
  const std::string maker = dir_.File("maker/glimmer");
  std::filesystem::copy_file(GLIMMER_EXECUTABLE, maker);
  ASSERT_EQ(Run(maker, "", SaveScript(300, "pictures", "Two Pictures") +
                               "at 1500 windows missing.txt\nat 1600 key Return\nat 1900 windows notice.txt\n"
                               "at 2000 key Return\nat 2200 stop\n"),
            0);
  const auto missing = Windows("missing.txt");
  const WindowLine* box = TopLevel(missing, "");  // the caption is empty
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->ClassName, "#32770");
  EXPECT_EQ(box->Parent, "0");
  // It names where it looked: beside the maker first.
  const std::size_t said = Errors.find("The file " + dir_.File("maker/GMSETUP.EXE") + " or ");
  ASSERT_NE(said, std::string::npos) << Errors;
  EXPECT_NE(Errors.find("GMSETUP.EXE was not found - Setup was not created", said), std::string::npos) << Errors;
  EXPECT_FALSE(std::filesystem::exists(dir_.File("GMSETUP.EXE")));
  const auto notice = Windows("notice.txt");
  const WindowLine* saved = TopLevel(notice, "Screen Saver File Created!");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(Control(notice, *saved, 101)->Text.find("setup"), std::string::npos);

  // With a setup program there, the copy beside the saver gets the two
  // fields, padded with blanks; the maker's own stays as it was.
  const std::vector<std::uint8_t> original(28000, 'x');
  testsupport::WriteBytes(dir_.File("maker/GMSETUP.EXE"), original);
  ASSERT_EQ(Run(maker, "", SaveScript(300, "second", "Second") +
                               "at 1500 windows patched.txt\nat 1600 key Return\nat 2200 stop\n"),
            0);
  EXPECT_EQ(testsupport::ReadBytes(dir_.File("maker/GMSETUP.EXE")), original);
  const auto setup = testsupport::ReadBytes(dir_.File("GMSETUP.EXE"));
  ASSERT_EQ(setup.size(), 28000u);
  EXPECT_EQ(std::string(setup.begin() + 27528, setup.begin() + 27540), "SECOND.SCR  ");
  EXPECT_EQ(std::string(setup.begin() + 27363, setup.begin() + 27415), "Second" + std::string(46, ' '));
  EXPECT_EQ(setup[27362], 'x');
  EXPECT_EQ(setup[27540], 'x');
  const auto patched = Windows("patched.txt");
  saved = TopLevel(patched, "Screen Saver File Created!");
  ASSERT_NE(saved, nullptr);
  EXPECT_NE(Control(patched, *saved, 101)->Text.find("The setup program GMSETUP.EXE was modified"), std::string::npos);
}

TEST_F(MakerRunTest, AMakerInAFolderOfItsOwnMakesASetupProgramThatInstallsTheSaverForTheDesktop) {
  ListTwoImages();
  WriteText(dir_.File("windows/CONTROL.INI"), ReadText(dir_.File("windows/CONTROL.INI")) + "MakeSetup=1\n");
  // The maker and its setup program side by side in a folder the user
  // cannot write, as an installed Glimmer is.
  std::filesystem::create_directories(dir_.File("maker"));
  const std::string maker = dir_.File("maker/glimmer");
  std::filesystem::copy_file(GLIMMER_EXECUTABLE, maker);
  std::filesystem::copy_file(GLIMMER_SETUP, dir_.File("maker/GMSETUP.EXE"));
  const auto readOnly = std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec;
  std::filesystem::permissions(dir_.File("maker/GMSETUP.EXE"), readOnly);
  std::filesystem::permissions(dir_.File("maker"), readOnly);
  const int status = Run(maker, "", SaveScript(300, "pictures", "Two Pictures") +
                                        "at 1500 windows notice.txt\nat 1600 key Return\nat 1900 key Escape\n"
                                        "at 2200 stop\n");
  std::filesystem::permissions(dir_.File("maker"), std::filesystem::perms::owner_all);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(Errors.find("Setup was not created"), std::string::npos) << Errors;
  const auto notice = Windows("notice.txt");
  const WindowLine* saved = TopLevel(notice, "Screen Saver File Created!");
  ASSERT_NE(saved, nullptr);
  EXPECT_NE(Control(notice, *saved, 101)->Text.find("The setup program GMSETUP.EXE was modified to install this screen saver."),
            std::string::npos);
  EXPECT_EQ(testsupport::ReadBytes(dir_.File("maker/GMSETUP.EXE")), testsupport::ReadBytes(GLIMMER_SETUP));
  const std::string setup = dir_.File("GMSETUP.EXE");
  const auto bytes = testsupport::ReadBytes(setup);
  ASSERT_GE(bytes.size(), 27540u);
  EXPECT_EQ(std::string(bytes.begin() + 27363, bytes.begin() + 27415), "Two Pictures" + std::string(40, ' '));
  EXPECT_EQ(std::string(bytes.begin() + 27528, bytes.begin() + 27540), "PICTURES.SCR");

  // Run where it was made, it installs the saver beside it for the
  // desktop's hosts, as glimmer-desktop install does.
  const std::string home = dir_.File("home");
  std::filesystem::create_directories(home);
  const std::string command = "env -u XDG_DATA_HOME HOME=" + Quoted(home) + " " + Quoted(setup) + " >" +
                              Quoted(dir_.File("setup.txt")) + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(dir_.File("setup.txt"));
  const std::string installed = home + "/.local/share/glimmer/savers/PICTURES.SCR";
  EXPECT_EQ(testsupport::ReadBytes(installed), testsupport::ReadBytes(dir_.File("PICTURES.SCR")));
  EXPECT_NE(ReadText(home + "/.xscreensaver").find(installed + " --root"), std::string::npos);
  EXPECT_NE(ReadText(home + "/.local/share/applications/screensavers/glimmer-pictures-scr.desktop")
                .find("Name=Two Pictures"),
            std::string::npos);
  EXPECT_NE(ReadText(dir_.File("setup.txt")).find("installed \"Two Pictures\" as " + installed), std::string::npos)
      << ReadText(dir_.File("setup.txt"));
}

TEST_F(MakerRunTest, KeysTypedStraightAfterTheCommandReachTheDialogsItOpens) {
  ListTwoImages();
  // Every key a millisecond after the one before: each dialog opens while
  // the next keys already wait.
  ASSERT_EQ(Run(GLIMMER_EXECUTABLE, "",
                "at 300 key Alt+S\nat 301 type quick\nat 302 key Return\nat 303 type Fast One\n"
                "at 304 key Return\nat 305 key Return\nat 306 key Escape\nat 2000 stop\n"),
            0);
  EXPECT_TRUE(std::filesystem::exists(dir_.File("QUICK.SCR")));
  EXPECT_NE(ControlIni().find("SaverDesc=Fast One"), std::string::npos);
}

TEST_F(MakerRunTest, AMadeSaversSetupOffersThePasswordOptionsAndOkWritesThem) {
  ListTwoImages();
  ASSERT_EQ(Run(GLIMMER_EXECUTABLE, "", SaveScript(300, "pictures", "Two Pictures") +
                                            "at 1800 key Return\nat 2000 stop\n"),
            0);
  ASSERT_EQ(Run(dir_.File("PICTURES.SCR"), "/c",
                "at 300 windows setup.txt\nat 310 snapshot setup.png\nat 400 key Alt+P\nat 600 windows checked.txt\n"
                "at 700 key Return\n"
                "at 1500 windows late.txt\n"),
            0);
  const auto setup = Windows("setup.txt");
  const WindowLine* dialog = TopLevel(setup, "Screen Saver Setup");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Control(setup, *dialog, 105)->Text, "Two Pictures");
  EXPECT_FALSE(Control(setup, *dialog, 601)->Checked);
  EXPECT_FALSE(Control(setup, *dialog, 602)->Enabled);
  EXPECT_FALSE(Control(setup, *dialog, 2)->Visible);
  // The check box inside the group box is drawn: its square has black in it.
  const WindowLine* box = Control(setup, *dialog, 601);
  int black = 0;
  for (int y = 0; y < box->Height; ++y) {
    for (int x = 0; x < 14; ++x) black += Pixel("setup.png", box->X + x, box->Y + y) == 0x000000u;
  }
  EXPECT_GT(black, 10);
  const auto checked = Windows("checked.txt");
  dialog = TopLevel(checked, "Screen Saver Setup");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(Control(checked, *dialog, 601)->Checked);
  EXPECT_TRUE(Control(checked, *dialog, 602)->Enabled);
  EXPECT_TRUE(Windows("late.txt").empty());
  EXPECT_NE(ControlIni().find("[Screen Saver.Two Pictures]\nPWProtected=1"), std::string::npos);
}

TEST_F(MakerRunTest, APasswordSetInAMadeSaverIsAskedForWhenItEndsAndOnlyItsHashIsStored) {
  ListTwoImages();
  ASSERT_EQ(Run(GLIMMER_EXECUTABLE, "", SaveScript(300, "pictures", "Two Pictures") +
                                            "at 1800 key Return\nat 2000 stop\n"),
            0);
  const std::string saver = dir_.File("PICTURES.SCR");
  // Password Protected, then Set Password...: no password yet, so New is
  // open and has the focus.
  ASSERT_EQ(Run(saver, "/c",
                "at 300 key Alt+P\nat 400 key Alt+S\nat 700 windows change.txt\nat 710 snapshot change.png\n"
                "at 800 type Lake\nat 900 key Tab\nat 1000 type Lake\nat 1100 key Return\n"
                "at 1400 key Return\nat 2000 stop\n"),
            0);
  const auto change = Windows("change.txt");
  const WindowLine* dialog = TopLevel(change, "Change Password");
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(Control(change, *dialog, 104)->Enabled);
  EXPECT_TRUE(Control(change, *dialog, 105)->Focused);
  const std::string ini = ControlIni();
  EXPECT_NE(ini.find("PWProtected=1"), std::string::npos);
  const std::size_t at = ini.find("Password=$y$");
  ASSERT_NE(at, std::string::npos) << ini;
  EXPECT_EQ(ini.find("Lake"), std::string::npos);
  EXPECT_EQ(ini.find("LAKE"), std::string::npos);
  EXPECT_EQ(std::filesystem::status(dir_.File("windows/CONTROL.INI")).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  // Run, a key asks for the password under the saver's description; a
  // wrong one leaves the show running; the right one in capitals ends it.
  ASSERT_EQ(Run(saver, "/s",
                "at 1000 key Shift\nat 1300 windows prompt.txt\nat 1310 snapshot prompt.png\n"
                "at 1400 type sea\nat 1500 key Return\nat 1800 windows wrong.txt\n"
                "at 2000 key Shift\nat 2300 type LAKE\nat 2400 key Return\nat 3000 windows late.txt\n"
                "at 3100 stop\n"),
            0);
  const auto prompt = Windows("prompt.txt");
  const WindowLine* box = TopLevel(prompt, "Two Pictures");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(Control(prompt, *box, 101)->Focused);
  const auto wrong = Windows("wrong.txt");
  EXPECT_EQ(TopLevel(wrong, "Two Pictures"), nullptr);
  EXPECT_FALSE(wrong.empty());  // the saver window
  EXPECT_FALSE(std::filesystem::exists(dir_.File("late.txt")));
}

// A description cut to 30 characters at a blank named a section the
// made saver wrote its Password Protected to but never found again, so
// any key ended it.
TEST_F(MakerRunTest, ASaverWhoseDescriptionIsCutAtABlankKeepsItsPasswordProtection) {
  ListTwoImages();
  ASSERT_EQ(Run(GLIMMER_EXECUTABLE, "", SaveScript(300, "summer", "Summer holiday at the seaside 2024") +
                                            "at 1800 key Return\nat 2000 stop\n"),
            0);
  const std::string saver = dir_.File("SUMMER.SCR");
  ASSERT_EQ(Run(saver, "/c", "at 300 key Alt+P\nat 700 key Return\nat 1500 stop\n"), 0);
  EXPECT_NE(ControlIni().find("[Screen Saver.Summer holiday at the seaside]\nPWProtected=1"), std::string::npos)
      << ControlIni();
  ASSERT_EQ(Run(saver, "/s", "at 1000 key Shift\nat 1300 windows prompt.txt\nat 1400 key Escape\nat 1600 stop\n"),
            0);
  EXPECT_NE(TopLevel(Windows("prompt.txt"), "Summer holiday at the seaside"), nullptr);
}

TEST_F(MakerRunTest, ASaveThatCannotBeWrittenSaysWhereAndWhyAndLeavesNoFile) {
  ListTwoImages();
  // /proc takes no new files, whoever runs the test.
  ASSERT_EQ(Run(GLIMMER_EXECUTABLE, "", SaveScript(300, "/proc/pictures", "Nowhere") +
                                            "at 1700 windows failed.txt\nat 1800 key Return\nat 2000 stop\n"),
            0);
  EXPECT_NE(TopLevel(Windows("failed.txt"), "Unable to create new saver"), nullptr);
  EXPECT_NE(Errors.find("/proc/PICTURES.SCR"), std::string::npos) << Errors;
  EXPECT_FALSE(std::filesystem::exists("/proc/PICTURES.SCR"));

  // A listed picture that is gone: the save names it and writes nothing.
  std::filesystem::remove(dir_.File("two.bmp"));
  ASSERT_EQ(Run(GLIMMER_EXECUTABLE, "", SaveScript(300, dir_.File("pictures"), "Gone") +
                                            "at 1700 windows gone.txt\nat 1800 key Return\nat 2000 stop\n"),
            0);
  EXPECT_NE(TopLevel(Windows("gone.txt"), "Unable to create new saver"), nullptr);
  EXPECT_NE(Errors.find("The file " + dir_.File("two.bmp") + " of image 2 cannot be read"), std::string::npos)
      << Errors;
  EXPECT_FALSE(std::filesystem::exists(dir_.File("PICTURES.SCR")));
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
    EXPECT_EQ(entry.path().filename().string().rfind(".gm", 0), std::string::npos) << entry.path();
  }
}

// A small file system of its own, mounted for the test (root only).
class SmallDisk {
 public:
  SmallDisk(const std::string& path, std::uintmax_t bytes) : path_(path) {
    std::filesystem::create_directories(path);
    const std::string size = "size=" + std::to_string(bytes);
    if (::mount("glimmer-test", path.c_str(), "tmpfs", 0, size.c_str()) == 0) {
      mounted_ = true;
    } else {
      Error = std::strerror(errno);
    }
  }
  ~SmallDisk() {
    if (mounted_) ::umount(path_.c_str());
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool Mounted() const { return mounted_; }
  std::string Error;

 private:
  std::string path_;
  bool mounted_ = false;
};

// A disk that fills during the save, while the program is copied or while
// a picture is: the save says so in its message box, leaves nothing on
// the disk, and the maker goes on.
TEST_F(MakerRunTest, ASaveOntoADiskThatFillsSaysSoLeavesNoFileAndTheMakerGoesOn) {
  // A picture larger than the room left after the program.
  testsupport::WriteBytes(dir_.File("large.bmp"), testsupport::MakeBmp8(1000, 1000));
  WriteText(dir_.File("windows/CONTROL.INI"),
            "[Screen Saver.Glimmer]\nimage1=" + dir_.File("large.bmp") + ",0,0,0,1,10,,Centered\n");
  const std::uintmax_t program = std::filesystem::file_size(GLIMMER_EXECUTABLE);
  const struct {
    const char* Filled;
    std::uintmax_t Size;
  } cases[] = {{"while the program is copied", 64 * 1024}, {"while a picture is copied", program + 256 * 1024}};
  for (const auto& c : cases) {
    const std::string disk = dir_.File("disk");
    const SmallDisk small(disk, c.Size);
    if (!small.Mounted()) GTEST_SKIP() << "needs a small tmpfs of its own (root): " << small.Error;
    ASSERT_EQ(Run(GLIMMER_EXECUTABLE, "", SaveScript(300, disk + "/pictures", "Full") +
                                              "at 1700 windows failed.txt\nat 1800 key Return\n"
                                              "at 2100 windows after.txt\nat 2200 stop\n"),
              0)
        << c.Filled << ": " << Errors;
    EXPECT_NE(TopLevel(Windows("failed.txt"), "Unable to create new saver"), nullptr) << c.Filled;
    EXPECT_NE(Errors.find("The file " + disk + "/PICTURES.SCR cannot be written: " + std::strerror(ENOSPC)),
              std::string::npos)
        << c.Filled << ": " << Errors;
    const auto after = Windows("after.txt");
    EXPECT_NE(TopLevel(after, "Glimmer Configuration"), nullptr) << c.Filled;
    EXPECT_EQ(TopLevel(after, "Unable to create new saver"), nullptr) << c.Filled;
    EXPECT_TRUE(std::filesystem::is_empty(disk)) << c.Filled;
  }
}

}  // namespace
