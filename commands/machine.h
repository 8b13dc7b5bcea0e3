// What the Machine menu's settings share with the value input box, the start-up reader and the
// layout: the Thread Hole items, the custom depth caption, the deepest cut a material allows, the
// material's entry of the per-material single cut, and the finish settings a new depth brings.
#pragma once

#include <cstdint>
#include <string>

#include "app/Mivelta1.h"

// The eighteen Thread Hole items, "Tap #1" to "Tap #18", with their click handlers, in order.
inline TMenuItem* TForm_Mivelta::*const TapItems[18] = {
    &TForm_Mivelta::Tap11,  &TForm_Mivelta::Tap21,  &TForm_Mivelta::Tap31,  &TForm_Mivelta::Tap41,
    &TForm_Mivelta::Tap51,  &TForm_Mivelta::Tap61,  &TForm_Mivelta::Tap71,  &TForm_Mivelta::Tap81,
    &TForm_Mivelta::Tap91,  &TForm_Mivelta::Tap101, &TForm_Mivelta::Tap111, &TForm_Mivelta::Tap121,
    &TForm_Mivelta::Tap131, &TForm_Mivelta::Tap141, &TForm_Mivelta::Tap151, &TForm_Mivelta::Tap161,
    &TForm_Mivelta::Tap171, &TForm_Mivelta::Tap181};
inline void (TForm_Mivelta::*const TapHandlers[18])(TObject*) = {
    &TForm_Mivelta::Tap11Click,  &TForm_Mivelta::Tap21Click,  &TForm_Mivelta::Tap31Click,
    &TForm_Mivelta::Tap41Click,  &TForm_Mivelta::Tap51Click,  &TForm_Mivelta::Tap61Click,
    &TForm_Mivelta::Tap71Click,  &TForm_Mivelta::Tap81Click,  &TForm_Mivelta::Tap91Click,
    &TForm_Mivelta::Tap101Click, &TForm_Mivelta::Tap111Click, &TForm_Mivelta::Tap121Click,
    &TForm_Mivelta::Tap131Click, &TForm_Mivelta::Tap141Click, &TForm_Mivelta::Tap151Click,
    &TForm_Mivelta::Tap161Click, &TForm_Mivelta::Tap171Click, &TForm_Mivelta::Tap181Click};

// A depth of cut in cm as the custom depth item shows it, in the unit shown: "1.40" (4
// significant digits, 2 decimals) or, in inches, "0.551" (5 and 3); and the item's whole caption,
// "Depth of Cut : Custom 1.40cm" or "Depth of Cut : Custom 0.551\"".
std::string CustomDepthValue(double depthcm);
std::string CustomDepthCaption(double depthcm);

// A length in cm as the tool and depth boxes show it: in the unit shown, 7 significant digits,
// 5 decimals ("0.39370" for 1 cm in inches).
std::string ValueBoxLength(double cm);

// A work size in the unit shown as the custom work area box shows it: "58.7" (3 significant
// digits, 1 decimal) or, in inches, "23.125" (5 and 3).
std::string WorkBoxText(double size);

// The custom work area item's caption for a size typed as `widthtext` by `heighttext` in the
// unit shown: the prefix of the language ("Custom : ", "Utilisateur : ", "Trabajo : "; English
// for an unknown index), then "50cmx30cm" or 15.0"x8.75".
std::string CustomWorkCaption(int32_t languageindex, const std::string& widthtext,
                              const std::string& heighttext, bool metric);

// The deepest cut (cm) allowed in a material: plastic 1.4, either aluminium 1.0, wood 2.54 with a
// standard drill and 6.0 with any other tool, `othermax` for every other material code (the
// callers differ there).
double MaximumDepthOfCut(int32_t materialcode, double drilldiameter, double othermax);

// A custom depth of cut (Depth of Cut : Custom checked) deeper than the material allows with the
// drill in force (`othermax` for other materials) becomes that maximum, with the item's caption
// and the message saying so; the standard depth and a depth within the maximum stay. With the
// lathe on, that field is the lathe's clearance to material and stays as it is, without a message.
void HoldCustomDepthToMaterial(TForm_Mivelta& f, double othermax);

// The entry of `materialsinglecut` a material uses: 0 plastic, 1 either aluminium, 2 wood,
// 3 other (code 4 and every unknown code).
int MaterialSingleCutIndex(int32_t materialcode);

// A depth per pass the user chose (cm): no longer linked to the material, and the same for every
// material, as one typed in the panel or read from "config.txt", so that a material chosen later,
// the export and a SAVE take this depth and not another material's own.
void ChooseSingleCut(TForm_Mivelta& f, double cm);

// What a new depth of cut and depth of single cut bring to the finish pass: both finish values no
// longer follow the material, the finishing depth per pass becomes the depth of single cut and
// the finish depth the deepest drawing object or the depth of cut, whichever is deeper (so no
// finish cycle runs); the notice saying so is shown once per run. With the lathe on, that field
// is the number of finishing passes and keeps its value and link; no notice is shown.
void ApplyFinishSettings(TForm_Mivelta& f);
