// "config.txt" as SAVE writes it, and the SAVE button: the settings lines from the applied
// settings, written whole into the per-user settings folder, then the panel closed as its close
// button closes it.
#include "settings/configfile.h"

#include "app/Mivelta1.h"
#include "files/safefile.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/miveltaattribute.h"
#include "settings/Configuration.h"
#include "vcl/forms.h"
#include "vcl/paths.h"
#include "vcl/seam.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace {

// UiTextTable slots of the failed write's box: "File config.txt not found." and "      Warning !".
constexpr int ConfigFailedSlot = 501;
constexpr int WarningTitleSlot = 213;

// Sizes both LineComments and the values array in ConfigFileText, which are joined by index. An
// initialiser too many does not compile, but one too few does: the missing comment would be a null
// pointer, which must not be appended to a std::string. A new setting therefore needs this count,
// its comment and its value changed together, at the same position.
constexpr int ConfigLines = 36;

// What follows the value on each line, line end included.
const char* const LineComments[ConfigLines] = {
    "         //language selection : 0=english     , 1=french        , 2=spanish\n",
    "         //units selection    : 0=metric(cm)  , 1=imperial(in)\n",
    "       //tolerance in degres for continuous routing of adjacent object (note : enter -1 for "
    "no continuous routing)\n",
    "      //maximum distance between two rout objects for holding z-axis at next cutting depth "
    "(note value in selected unit, -1 for not holding z axis)\n",
    "      //drill diameter in selected unit, size 1 ,2 , custom: 0.3175cm or 0.125\", 0.47625cm "
    "or 0.1875\", custom cm or in\n",
    "       //depth of single cut, -1 to use depth of single cut linked to material\n",
    "       //depth of cut, -1 to use depth of cut linked to material\n",
    "      //clearance to material in selected unit (used during g-code export)\n",
    "         //1st rout location (used during g-code export) : 1=Machine Home (x=0,y=0) Location, "
    "2=Mivelta Rout XY Location\n",
    "      //Rapid Move Rate in selected unit/min (-1 use Rapid Move Rate Defined in Machine "
    "Controller)\n",
    "      //Cutting Move Rate in selected unit/min (-1 use Cutting Move Rate Defined in Machine "
    "Controller)\n",
    "      //down Cut Rate in selected unit/min (-1 use Down Cut Rate Defined in Machine "
    "Controller)\n",
    "         //Invert x with y axis when generating g-code (0=xy axis \"same as Mivelta\", 1=x is "
    "inverted with y \"right hand axis system\")\n",
    "         //Issue feed rate Fx.xx command (0=feed rate is never issued \"feed rate is "
    "determined by controller, 1=issue feed rate for G00, G01, G02, and G03 commands)\n",
    "         //Issue g-code exact path (G61) and path blending (G64) commands (0=G61 and G64 "
    "commands are never issued, 1=G61 and G64 commands are issued)\n",
    "         //g-code group 01 command style for g-code generation (0=g-code command for group 01 "
    "are : G00 , G01 , G02 , G03 | 1=g-code command for group 01 are : G0 , G1 , G2 , G3)\n",
    "         //Cutting Tool z-axis Origin Definition for g-code export (0=Cutting Tool z-axis "
    "origin is defined at the Clearance Height | 1=Cutting Tool z-axis origin is defined at the "
    "Work Surface)\n",
    "         //issue g-code line number (e.g. N100) before g-code command (0=g-code line number "
    "is not issued | 1=g-code line number is issued)\n",
    "      //cnc lathe spindle rpm\n",
    "         //issue feed rate on same g-code block line (0=feed rate is issued on distinct "
    "g-code line | 1=feed rate is issued on same g-code block line)\n",
    "         //reserved for g-code\n",
    "         //perform peck drilling operation (0=do not perform peck drilling operation "
    "(default) | 1=perform peck drilling operation)\n",
    "       //delta degree increment used when transforming a .dxf ellipse object into a sequence "
    "of Mivelta lines (decreasing this parameter will result in the creation of a large number of "
    "Mivelta line elements)\n",
    "        //mouse middle button scroll increment (lower value=finner motion of the mouse middle "
    "wheel for scrolling up and down)\n",
    "         //print color : 0=default mivelta color , 1=black, 2=red , 3=green , 4=blue\n",
    "       //parabola objects export delta x increment used during exporting to .dxf (decreasing "
    "this parameter will result in the creation of a large number of line elements) 567 is about "
    "1mm or 0.04in increment\n",
    "       //trace width coefficient for displaying routed objects on the canvas : value=0.5 to "
    "1.5 (1.0 is default) note : measure the routed object line thickness on the screen than "
    "adjust this number\n",
    "       //trace width coefficient for printing routed objects on paper : value=0.5 to 1.5 (1.0 "
    "is default)        note : measure the routed object line thickness on printed paper than "
    "adjust this number\n",
    "         //arrow lenght in pixel when \"Display Routing Arrow\" (value=2 to 20)\n",
    "        //work area width in selected units (-1 to use default work area width)\n",
    "        //work area height in selected units (-1 to use default work area height)\n",
    "         //print file name at bottom of page  : 0=no , 1=yes\n",
    "         //canvas drawing color : 0=default mivelta color , 1=black, 2=red , 3=green , "
    "4=blue, 5=white\n",
    "         //canvas background color : 0=default mivelta color , 1=white, 2=black, 3=Light "
    "Gray\n",
    "       //depth of single cut finish, -1 to use depth of single cut finish linked to "
    "material\n",
    "       //depth of cut, -1 to use depth of cut finish linked to material\n",
};

// A real as printf's "%f" writes it (six decimals), but never with a locale's decimal comma.
std::string realText(double v) {
    // std::to_chars would spell these out as "nan" or "inf", which is no number for a settings
    // line, so they are written as 0.000000.
    if (!std::isfinite(v)) {
        v = 0.0; // never held: every setting is checked before it is stored
    }
    // Large enough for any finite double: the longest has a sign, 309 digits before the point, the
    // point and six decimals, 317 characters in all. That is why the error code in the result
    // needs no check.
    char buffer[400];
    // The precision of 6 rounds and pads: 0.125 becomes "0.125000", and 0.3175 / 2.54 gives the
    // same text even if the quotient is off in its last bits.
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6);
    // std::to_chars writes no terminating zero, so the end of the text has to come from r.ptr.
    return std::string(buffer, r.ptr);
}

std::string intText(int32_t v) {
    return std::to_string(v);
}

} // namespace

// Builds the values first, then joins each with its comment. The same `imperial` decides the unit
// flag on the second line and the division of the lengths, so the file always states the unit its
// lengths are in. Only `f` and the flag are read, and nothing is changed.
std::string ConfigFileText(const TForm_Mivelta& f, bool imperial) {
    // Takes centimetres: a 0.3175 cm drill is written as 0.125000 with `imperial` and as 0.317500
    // without. The work size must not pass through here, because it is already held in the unit
    // shown and would be divided twice.
    const auto length = [imperial](double cm) { return realText(imperial ? cm / 2.54 : cm); };
    // A depth that follows the material is written as the integer -1.
    const auto depth = [&](bool linked, double cm) { return linked ? intText(-1) : length(cm); };
    // The position in this list is the line in the file, so the order must match LineComments. A
    // linked depth shows how a value is chosen: with linkedtomaterial[0] set, the sixth line
    // starts with "-1" whatever depthofsinglecut holds; with it clear, 0.4 cm gives "0.400000" in
    // metric.
    const std::string values[ConfigLines] = {
        intText(f.languageindex),
        imperial ? "1" : "0",
        realText(f.continuoustolerance),
        length(f.holdzdistance),
        length(f.drilldiameter),
        depth(f.linkedtomaterial[0], f.depthofsinglecut),
        depth(f.linkedtomaterial[1], f.depthofcut),
        length(f.clearance),
        f.firstroutlocation == 1 ? "1" : "2", // the drawing's own rout location is 3 here, 2 there
        length(f.rapidrate),
        length(f.cuttingrate),
        length(f.downcutrate),
        intText(f.invertxy),
        intText(f.issuefeedrate),
        intText(f.issueg61g64),
        intText(f.shortgwords),
        intText(f.zoriginsurface),
        intText(f.issuelinenumbers ? 1 : 0),
        intText(f.spindlerpm),
        intText(f.feedsameline ? 1 : 0),
        "0",
        intText(f.peckdrilling ? 1 : 0),
        realText(f.ellipsedelta),
        intText(f.wheelincrement),
        intText(f.printcolor),
        intText(f.parabolastep),
        realText(f.tracewidthcanvas),
        realText(f.tracewidthprint),
        intText(f.arrowlength),
        realText(f.workwidth),
        realText(f.workheight),
        intText(f.printfilename ? 1 : 0),
        intText(f.canvascolor),
        intText(f.backgroundcolor),
        depth(f.linkedtomaterial[2], f.depthofsinglecutfinish),
        // Converted like a length also while the lathe holds the number of finish passes here:
        // the reader converts it back.
        depth(f.linkedtomaterial[3], f.depthofcutfinish),
    };
    std::string text;
    // Each comment brings its own line end, so nothing is added between lines. A languageindex of
    // 1 gives a first line of "1", the padding and then "//language selection".
    for (int i = 0; i < ConfigLines; ++i) {
        text += values[i];
        text += LineComments[i];
    }
    return text;
}

bool WriteConfigFile(const std::string& path, const std::string& text) {
    // Refused before any folder is touched, so the caller gets the same false as for a failed
    // write.
    if (path.empty()) {
        return false;
    }
    // With an error code, create_directories reports failure here instead of throwing. The code is
    // not looked at: a folder that already exists is no error, and whether the file can be written
    // is settled by the checks on SafeFile below.
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare name such as "config.txt" has no parent path, and there is then no folder to create.
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ec);
    }
    SafeFile file(path);
    if (!file.isOpen()) {
        return false;
    }
    file.write(text);
    // The early returns above never get here, so success is reported only when the commit itself
    // succeeds.
    return file.commit();
}

// Saves what was last applied: values typed into the panel but not yet applied do not reach the
// file. The panel closes whether or not the write succeeded.
void TForm_ConfigPanel::SaveClickEvent(TObject*) {
    TraceScope trace("TForm_ConfigPanel::SaveClickEvent");
    TForm_Mivelta& f = *Form_Mivelta;
    // The unit is the program's, not the one selected on the panel, which can differ until APPLY.
    // The work size is held in the program's unit, so the panel's choice could label a width of
    // 58.7 cm as inches.
    const std::string text = ConfigFileText(f, unitconv.imperial);
    if (WriteConfigFile(vcl::userSettingsPath("config.txt"), text)) {
        // Set only once the file is written, so a failed save does not mark the settings as saved.
        savesettingtext(true);
    } else {
        Beep();
        Application->MessageBox(miveltaattribute.UiTextTable[ConfigFailedSlot],
                                miveltaattribute.UiTextTable[WarningTitleSlot], MB_OK);
    }
    // Reached from both branches; after a failed write the panel closes once the message box has
    // been answered.
    TCloseAction action = caHide;
    CloseWindowClicked(this, action);
}
