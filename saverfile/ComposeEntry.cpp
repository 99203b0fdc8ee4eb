/*
 * Joins one entry's settings into its text: the option words are gathered first, then the path and
 * numbers are put in front of them and the whole is cut to the limit.
 */
#include "saverfile/ComposeEntry.h"

#include "saverfile/EntryText.h"

std::string ComposeEntryText(const ShowSettings& settings) {
  std::string options = settings.Flip ? "Flip" : "";
  const struct {
    bool On;
    const char* Word;
  } words[] = {
      {settings.Twirl, ",Twirl"},       {settings.Invert, ",Invert"},
      {settings.Floating, ",Floating"}, {settings.Centered, ",Centered"},
      {settings.LeftRight, ",Left-Right"}, {settings.FadeOut, ",FadeOut"},
      {settings.Wipe, ",Wipe"},         {settings.DropOut, ",DropOut"},
  };
  // The table's order is the order in the text. Flip with Wipe gives "Flip,Wipe"; Wipe alone gives
  // ",Wipe", which ends up as ",,Wipe" after the delay.
  for (const auto& word : words) {
    if (word.On) options += word.Word;
  }
  std::string text = settings.ImagePath + "," + IntToText(settings.BackColor.Red) + "," +
                     IntToText(settings.BackColor.Green) + "," + IntToText(settings.BackColor.Blue) +
                     "," + IntToText(settings.Seconds) + "," + IntToText(settings.DelayMs);
  if (!options.empty()) text += "," + options;
  return CutToEntryLimit(std::move(text));
}
