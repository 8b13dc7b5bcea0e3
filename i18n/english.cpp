// The English texts: every used slot of UiTextTable under its fixed number, with the few slots
// that are joined from the shared caption words (diameterlabel, depthlabel) when the table is
// filled, and the English column of captions and control texts the language switch writes.
#include "i18n/english.h"

#include "app/Mivelta1.h"
#include "i18n/languagecolumn.h"
#include "i18n/translatedtable.h"

#include "model/staticinit.h"
#include "render/miveltaattribute.h"

#include <string>

namespace {

// The shared caption words that stand between a slot's head and tail, and the version with the
// program's name that ends the About box's title.
enum class Words { None, Diameter, DepthAndDiameter, Version };

// One entry of the compile-time list below. EnglishTextTable joins it as head, then shared words,
// then tail, and stores the result under its slot. The members are plain integers, an enumerator
// and literal pointers, which lets the list be constexpr and be checked by the static_assert.
// Entries are brace-initialised by position, so reordering the members would change or break the
// rows. A row that has a tail must also name its words, as slot 152 does.
struct EnglishSlot {
    // Direct index into UiTextTable, not a position in this list. The numbering has gaps: 63 and
    // 272 to 325, for instance, have no row. A gap is left untouched by the fill and keeps
    // whatever the table already holds there.
    int slot;
    // Text before the shared words, or the whole text in the rows that give nothing else. It must
    // point to a real string, since it goes straight into a std::string. Several slots repeat one
    // text, such as 1 and 2, and each copy has to be edited on its own. Slots 72 and 124 differ
    // only by one blank, which makes them two different texts to a byte comparison.
    const char* head;
    // Stored as an enumerator and not as text because the captions are strings read at run time,
    // which a constexpr row can't hold. With the default None, words() contributes nothing and a
    // two-value row yields its head unchanged.
    Words words = Words::None;
    // Text after the shared words, with its own leading blank where one is wanted, because the
    // join adds no separator. Slot 238 shows this: diameterlabel is followed by " outside limits
    // or Entry Invalid.", blank included. The default is a literal and not a null pointer, since
    // the fill appends the tail without testing it.
    const char* tail = "";
};

// Every blank counts: the tip search of the language switch compares texts byte for byte.
constexpr EnglishSlot englishSlots[] = {
    // ---- status-line tips, with a few messages and captions among them
    {0, "TIP : 'click to locate FIRST point of LINE'"},
    {1, "TIP : 'click to locate OTHER point of LINE'"},
    {2, "TIP : 'click to locate OTHER point of LINE'"},
    {3, "TIP : 'click to locate SECOND point of ARC'"},
    {4, "TIP : 'click to locate THIRD point of ARC'"},
    {5, "TIP : 'click to locate FIRST point of ARC'"},
    {6, "TIP : 'click to locate OTHER point of LINE'"},
    {7, "TIP : 'click to locate OTHER point of LINE'"},
    {8, "TIP : 'click to locate OTHER point of LINE'"},
    {9, "TIP : 'click to locate SECOND point to define CIRCLE'"},
    {10, "TIP : 'click to locate CENTER of CIRCLE'"},
    {11, "TIP : 'click to locate FIRST point of ARC'"},
    {12, "TIP : 'click to locate THIRD point of ARC'"},
    {13, "TIP : 'click to locate SECOND point of ARC'"},
    {14, "TIP : 'click to locate SECOND point to define CIRCLE'"},
    {15, "TIP : 'click to locate CENTER of CIRCLE'"},
    {16, "TIP : 'click to locate FIRST point of ARC'"},
    {17, "TIP : 'click to locate THIRD point of ARC'"},
    {18, "TIP : 'click to locate SECOND point of ARC'"},
    {19, "TIP : 'click to locate SECOND point to define CIRCLE'"},
    {20, "TIP : 'click to locate CENTER of CIRCLE'"},
    {21, "TIP : 'click to locate FIRST point of ARC'"},
    {22, "TIP : 'click to locate THIRD point of ARC'"},
    {23, "TIP : 'click to locate SECOND point of ARC'"},
    {24, "TIP : 'click to locate FIRST point of PARABOLA'"},
    {25, "TIP : 'click to locate FIRST point of PARABOLA'"},
    {26, "TIP : 'click on OBJECT to define tangent of PARABOLA's FIRST endpoint'"},
    {27, "TIP : 'click to locate THIRD point of PARABOLA'"},
    {28, "TIP : 'click to locate SECOND point of PARABOLA'"},
    {29, "TIP : 'click to locate FIRST point of PARABOLA'"},
    {30, "TIP : 'click to locate FIRST point of PARABOLA'"},
    {31, "TIP : 'click on OBJECT to define tangent of PARABOLA's FIRST endpoint'"},
    {32, "TIP : 'click to locate THIRD point of PARABOLA'"},
    {33, "TIP : 'click to locate SECOND point of PARABOLA'"},
    {34, "TIP : 'click to locate FIRST point of PARABOLA'"},
    {35, "TIP : 'click to locate FIRST point of PARABOLA'"},
    {36, "TIP : 'click on OBJECT to define tangent of PARABOLA's FIRST endpoint'"},
    {37, "TIP : 'click to locate THIRD point of PARABOLA'"},
    {38, "TIP : 'click to locate SECOND point of PARABOLA'"},
    {39, "TIP : 'click to locate SECOND point to define CIRCLE'"},
    {40, "TIP : 'click to locate CENTER of CIRCLE'"},
    {41, "TIP : 'Enter x and y TRANSLATION in Input Parameter Box'"},
    {42, "TIP : 'click to locate INITIAL TRANSLATION point for OBJECT'"},
    {43, "TIP : 'click to define FINAL location for MERGE OBJECT(s)'"},
    {44, "TIP : 'click location to PASTE WINDOW'"},
    {45, "TIP : 'click location to PASTE OBJECT'"},
    {46, "TIP : 'click on OBJECT to COPY'"},
    {47, "TIP : 'click on OBJECT to BREAK LINE'"},
    {48, "TIP : 'click on OBJECT to BREAK ARC'"},
    {49, "TIP : 'click on OBJECT to BREAK PARABOLA'"},
    {50, "TIP : 'click on OBJECT to BREAK PARABOLA'"},
    {51, "TIP : 'click on OBJECT to BREAK'"},
    {52, "TIP : 'Enter rotation angle in degrees in Input Parameter Box [Clockwise +] [Counter "
         "Clockwise -]'"},
    {53, "TIP : 'click on LINE to ROTATE OBJECT'"},
    {54, "TIP : 'click on LINE to MIRROR OBJECT'"},
    {55, "TIP : 'Enter rotation angle in degrees in Input Parameter Box [Clockwise +] [Counter "
         "Clockwise -]'"},
    {56, "TIP : 'click on LINE to ROTATE WINDOW'"},
    {57, "TIP : 'click on LINE to MIRROR WINDOW'"},
    {58, "TIP : 'click to place FIRST point of ROTATE WINDOW'"},
    {59, "TIP : 'click to place FIRST point of MIRROR WINDOW'"},
    {60, "TIP : 'click on OBJECT to ROTATE'"},
    {61, "TIP : 'click on OBJECT to MIRROR'"},
    {62, "TIP : 'click to locate SECOND point of PARABOLA'"},
    {64, "TIP : 'click to locate THIRD point of PARABOLA'"},
    {65, "TIP : 'click to locate FIRST point of PARABOLA'"},
    {66, "TIP : 'click to place SECOND point to define COPY WINDOW'"},
    {67, "TIP : 'click to place SECOND point to define ERASE WINDOW'"},
    {68, "TIP : 'click to place SECOND point to define MIRROR WINDOW'"},
    {69, "TIP : 'click to place SECOND point to define ROTATE WINDOW'"},
    {70, "TIP : 'click to place SECOND point to define ROUT WINDOW'"},
    {71, "TIP : 'click to place SECOND point to define SCALE WINDOW'"},
    {72, "TIP : 'click to place FIRST point of  ERASE WINDOW'"},
    {73, "TIP : 'click to place FIRST point of ROUT WINDOW'"},
    {74, "TIP : 'click to place FIRST point of  SCALE WINDOW'"},
    {75, "TIP : 'Enter x and y TRANSLATION in Input Parameter Box'"},
    {76, "TIP : 'click to locate INITIAL TRANSLATION point for OBJECT(S)'"},
    {77, "TIP : 'click to place FIRST point of  COPY WINDOW'"},
    {78, "TIP : 'select a MENU Command'"},
    {79, "TIP : 'click to place SECOND point to define ZOOM WINDOW'"},
    {80, "TIP : 'click to place FIRST point of ZOOM WINDOW'"},
    {81, "TIP : 'select a MENU Command'"},
    {82, "TIP : 'click on next OBJECT to ROUT'"},
    {83, "TIP : 'click to locate SECOND point to define CIRCLE'"},
    {84, "TIP : 'click to locate CENTER of CIRCLE'"},
    {85, "TIP : 'click to locate FIRST point of ARC'"},
    {86, "TIP : 'click to locate THIRD point of ARC'"},
    {87, "TIP : 'click to locate SECOND point of ARC'"},
    {88, "TIP : 'click to locate FIRST point of PARABOLA'"},
    {89, "TIP : 'click to locate THIRD point of PARABOLA'"},
    {90, "TIP : 'click to locate SECOND point of PARABOLA'"},
    {91, "TIP : 'select a MENU Command'"},
    {92, "File Corrupted !"},
    {93, "TIP : 'move mouse to redraw contour!'"},
    {94, "TIP : 'click to locate FIRST point of LINE'"},
    {95, "TIP : 'click on OBJECT to COPY'"},
    {96, "TIP : 'click to place FIRST point of COPY WINDOW'"},
    {97, "TIP : 'click to place FIRST point of COPY WINDOW'"},
    {98, "TIP : 'click on OBJECT to ROTATE'"},
    {99, "TIP : 'click on OBJECT to MIRROR'"},
    {100, "TIP : 'click to place FIRST point of ROTATE WINDOW'"},
    {101, "TIP : 'click to place FIRST point of MIRROR WINDOW'"},
    {102, "TIP : 'click to place FIRST point of ROTATE WINDOW'"},
    {103, "TIP : 'click to place FIRST point of MIRROR WINDOW'"},
    {104, "TIP : 'click on OBJECT to BREAK'"},
    {105, "TIP : 'click on OBJECT to COPY'"},
    {106, "TIP : 'click to place FIRST point of COPY WINDOW'"},
    {107, "TIP : 'click to locate CENTER of CIRCLE'"},
    {108, "TIP : 'click to locate FIRST point of ARC'"},
    {109, "TIP : 'click to locate CENTER of CIRCLE'"},
    {110, "TIP : 'click to locate FIRST point of ARC'"},
    {111, "TIP : 'click to locate CENTER of CIRCLE'"},
    {112, "TIP : 'click to locate FIRST point of ARC'"},
    {113, "TIP : 'click to locate FIRST point of PARABOLA'"},
    {114, "TIP : 'click to locate FIRST point of PARABOLA'"},
    {115, "TIP : 'click to locate FIRST point of PARABOLA'"},
    {116, "TIP : 'click to locate FIRST point of ARC'"},
    {117, "TIP : 'click to locate FIRST point of ARC'"},
    {118, "TIP : 'click to locate CENTER of CIRCLE'"},
    {119, "TIP : 'click to locate FIRST point of PARABOLA'"},
    {120, "TIP : 'click to locate FIRST point of PARABOLA'"},
    {121, "TIP : 'select a MENU Command'"},
    {122, "TIP : 'click to place FIRST point of ROUT WINDOW'"},
    {123, "TIP : 'click to place FIRST point of SCALE WINDOW'"},
    {124, "TIP : 'click to place FIRST point of ERASE WINDOW'"},
    {125, "TIP : 'click on OBJECT to ERASE'"},
    {126, "TIP : 'click on OBJECT to ERASE'"},
    {127, "TIP : 'click on OBJECT to COPY'"},
    {128, "TIP : 'click on OBJECT to MIRROR'"},
    {129, "TIP : 'click on OBJECT to ROTATE'"},
    {130, "TIP : 'click on next OBJECT to ROUT'"},
    {131, "TIP : 'click on OBJECT to SCALE'"},
    {132, "TIP : 'click on OBJECT to ROTATE'"},
    {133, "TIP : 'click on OBJECT to BREAK'"},
    {134, "TIP : 'click to place FIRST point of ERASE WINDOW'"},
    {135, "TIP : 'click to place FIRST point of COPY WINDOW'"},
    {136, "TIP : 'click to place FIRST point of  MIRROR WINDOW'"},
    {137, "TIP : 'click to place FIRST point of ROUT WINDOW'"},
    {138, "TIP : 'click to place FIRST point of SCALE WINDOW'"},
    {139, "TIP : 'click to place FIRST point of  ROTATE WINDOW'"},
    {140, "TIP : 'click to place FIRST point of  ZOOM WINDOW'"},
    {141, "TIP : 'click to place FIRST point of COPY WINDOW'"},
    {142, "TIP : 'click on OBJECT to COPY'"},
    {143, "TIP : 'click to place FIRST point of  MIRROR WINDOW'"},
    {144, "TIP : 'click on OBJECT to MIRROR'"},
    {145, "TIP : 'click on OBJECT to BREAK'"},
    {146, "TIP : 'click to place FIRST point of ROTATE WINDOW'"},
    {147, "TIP : 'click on OBJECT to ROTATE'"},
    {148, "TIP : 'click on first OBJECT to ROUT'"},
    {149, "TIP : 'Enter x and y Work dimensions in Input Parameter Box'"},
    {150, "TIP : 'Enter x and y TRANSLATION in Input Parameter Box'"},
    {151, "TIP : 'click to define INITIAL location for MERGE objects'"},
    {152, "TIP : 'Input ", Words::Diameter, " size'"},
    {153, "TIP : 'click to place FIRST point of ROUT WINDOW'"},
    {154, "TIP : 'click on first OBJECT to ROUT'"},
    {155, "TIP : 'Enter Scale Factor (%) in Input Parameter Box (example : Enter 200.0 to double "
          "the size)'"},
    {156, "TIP : 'select a MENU Command'"},
    {157, "TIP : 'Enter x and y TRANSLATION in Input Parameter Box'"},
    {158, "TIP : 'click point that's tangent to PARABOLA'S FIRST endpoint'"},
    {159, "TIP : 'click to locate THIRD point of PARABOLA'"},
    {160, "TIP : 'click to define  FIRST point of SCALE WINDOW'"},
    {161, "TIP : 'click on OBJECT to SCALE'"},
    {162, "TIP : 'select a MENU Command'"},
    {163, "TIP : 'select a MENU Command'"},
    {164, "TIP : 'click to locate ORIGIN of ROTATION'"},
    {165, "TIP : 'click to place FIRST point of ROTATE WINDOW'"},
    {166, "TIP : 'click on OBJECT to ROTATE'"},
    {168, "TIP : 'click to place FIRST point of COPY WINDOW'"},
    {169, "TIP : 'click on OBJECT to COPY'"},
    {170, "TIP : 'click on OBJECT to ERASE ROUT'"},
    {171, "TIP : 'click to place FIRST point of  WINDOW to MODIFY ATTRIBUTES'"},
    {172, "TIP : 'click to place SECOND point to define WINDOW to MODIFY ATTRIBUTES'"},
    {173, "TIP : 'click to place FIRST point of  WINDOW to ERASE ROUT'"},
    {174, "TIP : 'click to place SECOND point to define WINDOW to ERASE ROUT'"},
    {175, "Work dimensions outside limits or Entry Invalid."},
    {176, "      Warning !"},
    {177, "Real Dimensions"},
    {178, "Fit to Page"},
    {179, "Setup printer in File->Printer Setup first"},
    {180, "TIP : 'click to place FIRST point  of  ROTATE WINDOW'"},
    {181, "TIP : 'click on OBJECT to ROTATE'"},
    {182, "TIP : 'click to CREATE POINT'"},
    {183, "TIP : 'click on OBJECT to MODIFY ATTRIBUTES'"},
    {184, "TIP : 'click to locate FIRST point of LINE'"},
    {185, "TIP : 'no object selected! Click on OBJECT to MODIFY ATTRIBUTES'"},
    {186, "TIP : 'click to locate FIRST point of ARC'"},
    {187, "TIP : 'click to locate CENTER point of CIRCLE'"},
    {188, "TIP : 'click on NEXT OBJECT to MODIFY ATTRIBUTES'"},
    {189, "TIP : 'click on NEXT OBJECT to REMOVE ROUT'"},
    {190, "TIP : 'click to locate FIRST point of PARABOLA'"},
    {191, "TIP : 'Input DEPTH of CUT'"},
    // ---- messages, most followed by the title of their box; a few tips among them
    {192, "Invalid parabola tangent or points."},
    {193, "      Warning !"},
    {194, "Invalid parabola tangent or points."},
    {195, "      Warning !"},
    {196, "Invalid parabola tangent or points."},
    {197, "      Warning !"},
    {198, "Solution : draw a vertical parabola then apply rotate !"},
    {199, "A horizontal parabola can't be rotated."},
    {200, "Solution : draw a vertical parabola then apply rotate !"},
    {201, "An already rotated parabola can't be re-rotated."},
    {202, "Invalid circle points."},
    {203, "      Warning !"},
    {204, "Invalid parabolic points."},
    {205, "      Warning !"},
    {206, "File not saved."},
    {207, "      Warning !"},
    {208,
     "Would you like to Save the Current Workspace? Yes to Save, No to Discard, Cancel to Return."},
    {209, "      Warning !"},
    {210, "File not saved."},
    {211, "      Warning !"},
    {212, "File not open."},
    {213, "      Warning !"},
    {214, "Would you like to Save the Current Workspace? Yes to Save, No to Exit without Save, "
          "Cancel to Return."},
    {215, "      Warning !"},
    {216, "File not open."},
    {217, "      Warning !"},
    {218, "File not saved."},
    {219, "      Warning !"},
    {220,
     "Would you like to Save the Current Workspace? Yes to Save, No to Discard, Cancel to Return."},
    {221, "      Warning !"},
    {222, "File not saved."},
    {223, "      Warning !"},
    {224, "Would you like to Save the Current Workspace? Yes to Save, No to Exit without Save, "
          "Cancel to Return."},
    {225, "      Warning !"},
    // The About box's text.
    {226, "Mivelta: 2D CAD/CAM for small CNC routers, mills and lathes. Draw the part, set the rout "
          "sequence and export the rout script and the G-code for the machine.\n\nCopyright (C) "
          "2026 the Mivelta developers."},
    {228, "Scale Factor outside allowable limits or Entry Invalid."},
    {229, "      Warning !"},
    {230, "Rotation Angle outside limits or Entry Invalid."},
    {231, "      Warning !"},
    {232, "Translation values outside limits or Entry Invalid."},
    {233, "      Warning !"},
    {238, "", Words::Diameter, " outside limits or Entry Invalid."},
    {239, "      Warning !"},
    {240, "Depth of Cut outside limits or Entry Invalid."},
    {241, "      Warning !"},
    {244, "Point outside limits or Entry Invalid."},
    {245, "      Warning !"},
    {246, "TIP : 'click to locate FIRST endpoint of PARABOLA'"},
    {247, "TIP : 'click to locate SECOND endpoint of PARABOLA'"},
    {248, "Line points outside limits or Entry Invalid."},
    {249, "      Warning !"},
    {250, "Line points outside limits or Entry Invalid."},
    {251, "      Warning !"},
    {252, "Menu | View -> Show Rout 'to view the machining rout'"},
    {253, "Show Rout, allows to view the machining rout !"},
    {254, "Menu | View -> Show Rout 'to view the machining rout'"},
    {255, "Show Rout, allows to view the machining rout !"},
    {256, "Circle points outside limits or Entry Invalid."},
    {257, "      Warning !"},
    {258, "Circle points outside limits or Entry Invalid."},
    {259, "      Warning !"},
    {260, "It is highly recommended to select the Menu item : |Machine|->|Smooth Rough Edges and "
          "Clean| to receive thoroughly cleaned part(s) with all undesired rough edges removed !"},
    {261, "File cost.txt not found."},
    {262, "Parabola points outside limits or Entry Invalid."},
    {263, "      Warning !"},
    // ---- snap state, unit read-out prefixes, standard work-area and drill captions
    {264, "Snap (F3) : ON"},
    {265, "Snap (F3) : OFF"},
    {266, "Snap (F3) : OFF"},
    {267, "METRIC [cm]: "},
    {268, "IMPERIAL [inchs] : "},
    {269, "Work : 40.0cmx24.1cm"},
    {270, "Work : 60.6cmx40.3cm"},
    {271, "Drill : 0.3175cm"},
    // ---- the material, page-setup and colour windows, material words and notes
    {326, "Material"},
    {327, "Plastic"},
    {328, "Aluminium"},
    {329, "Wood"},
    {330, "Options"},
    {331, "Type"},
    {332, "Select A Type"},
    {333, "Thickness"},
    {334, "Select A Thickness"},
    {335, "Colour"},
    {336, "Pick A Colour"},
    {337, "Done"},
    {338, "Reset"},
    {339, "Dark Blue"},
    {340, "Blue"},
    {341, "Red"},
    {342, "Burgundy"},
    {343, "Yellow"},
    {344, "Orange"},
    {345, "Green"},
    {346, "Beige"},
    {347, "Dark Grey"},
    {348, "Grey"},
    {349, "Black"},
    {350, "White"},
    {352, "Select Paper Size"},
    {353, "Select A Size"},
    {355, "Input Custom Paper Size.                          Units"},
    {357, "Width"},
    {358, "Height"},
    {359, "Print Style"},
    {361, "Done"},
    {362, "Page Setup"},
    {363, "Enter digits only"},
    {364, "Missing Information"},
    {365, "Real Dimensions:"},
    {366, "Print the current drawing with the exact measurements"},
    {367, "If any drawings are out of the paper range, it will not print"},
    {368, "Fit to Page:"},
    {369, "Shrink the total workspace to the paper size"},
    {370, "For small drawings, the Real Dimensions option is recommended"},
    {371, "Plywood"},
    {372, "Plastic material: Rigid PVC foam board"},
    {398, "- Versatile"},
    {399, "- Colourful"},
    {400, "- Fade-resistant"},
    // ---- overwrite question, protrusion tips, capacity and redo messages, grid and custom
    // captions,
    // the object information panel, cost, material notes, messages and hints
    {403, "File already exist. Yes to Overwrite, No to Exit without save."},
    {404, "      Warning !"},
    {405, "TIP : 'click on first OBJECT to PROTRUDE'"},
    {406, "TIP : 'click on next OBJECT to PROTRUDE'"},
    {407, "TIP : 'click to locate FOCUS of PROTRUSION'"},
    {408, "TIP : 'click to place FIRST point of PROTRUDE WINDOW'"},
    {409, "TIP : 'click to place SECOND point to define PROTRUDE WINDOW'"},
    {410, "TIP : 'click on OBJECT to PROTRUDE'"},
    {413, "Project exceeded 90% memory capacity. Please save your work very soon, then start a new "
          "project."},
    {414, "Project exceeded 95% memory capacity. Please save your work urgently ! "},
    {415, "Project exceeded 99% memory capacity. Please save your work Immediately !"},
    {416, "Nothing to Redo !"},
    {417, "Grid = 0.05cm"},
    {418, "Grid = 0.1cm"},
    {419, "Grid = 0.25cm"},
    {420, "Grid = 0.5cm"},
    {421, "Grid = 1.0cm"},
    {422, "Grid = 1.25cm"},
    {423, "Grid = 2.5cm"},
    {424, "Grid = 0.02\""},
    {425, "Grid = 0.04\""},
    {426, "Grid = 0.1\""},
    {427, "Grid = 0.2\""},
    {428, "Grid = 0.4\""},
    {429, "Grid = 0.5\""},
    {430, "Grid = 1.0\""},
    {431, "Grid"},
    {432, "Drill : Custom "},
    {433, "Depth of Cut : Custom "},
    {434, "Drill Size        : "},
    {435, "Depth of Cut : "},
    {436, "Thread type  : "},
    {437, " routed"},
    {438, "Object NOT routed !"},
    {439, "Slope (deg.) = "},
    {440, "Slope P1 (deg.) : "},
    {441, "Slope P3 (deg.) : "},
    {442, "Object # "},
    {443, "theta = "},
    {444, "Slope i (deg.) : "},
    {445, "Slope f (deg.) : "},
    {446, "Material Properties"},
    {447, "Type : "},
    {448, "Thickness : "},
    {449, "Colour : "},
    {450, "Rotated Parabola : units "},
    {451, "Parabola : units "},
    {452, "Line : units "},
    {453, "Point : units "},
    {454, "N/A"},
    {455, "Letter 8.5\"X 11\""},
    {456, "Circle : units "},
    {458, "N/A"},
    {459, "Other"},
    {460, "Menu | View -> Show Rout 'to view the machining rout'"},
    {461, "Show Rout, allows to view the machining rout !"},
    {462, "Custom : "},
    {463, "Work : Custom"},
    {464, "", Words::Diameter, " : Custom"},
    {465, "Depth of &Cut : Custom"},
    {466, "Total Cost :"},
    {474, "Threading is not possible for wood !"},
    {476, "Only use a single diameter drill size for one project file."},
    {480, "Depth of cut exceeds maximum depth for material/drill combination selected. Depth of "
          "cut adjusted to maximum depth allowable for material/drill combination !"},
    {481, "Note:"},
    {482, "Aluminum 6061-T6 : General Purpose Aluminum"},
    {483, "- Strong"},
    {484, "- Easy to Weld"},
    {485, "- Matte Finish"},
    {486, "Aluminum 2024-T3 : Aerospace Grade Aluminum"},
    {487, "- High Strength"},
    {488, "- Malleable"},
    {489, "- Shiny Finish"},
    {490, "Aluminum 6061-T6"},
    {491, "Aluminum 2024-T3"},
    {492, "The ", Words::Diameter, " selected is too large for this thread size !"},
    {493, "Automatic routing can take a long time if you have a large number of objects.\nPlease "
          "wait until the command is completed.\n\nRout Automatically will overwrite all existing "
          "routs. Yes to proceed, No to Exit."},
    {494, "Machining Time : "},
    {495, "Merged Object at Beginning of Rout. Yes to merge before 1st rout, No to merge after "
          "last rout."},
    {496, "      Option !"},
    {497, "Prior to creating your rout script and g-code files, you must rout your objects and "
          "select the machining DOC (Depth of Single cut).\n\n<First go to : Menu | Machine -> "
          "Rout Semi-Automatically or (CTRL+R)> then click on the objects that you would like have "
          "routed.\n\n<Second go to : Menu | Machine -> Depth of Cut : Custom> and enter the depth "
          "of cut per machine pass that you want.\n\n<Third go to : Menu | Machine -> Export '.rs' "
          "and G-Code '.nc'\n\nnote : If you omitted these steps just press 'Cancel' at the File "
          "Save Prompt."},
    {498, "Select how deep is the cut per pass and rout your objects before exporting !"},
    {499, "Direction of routing matters when machining objects. Generally, for a clockwise turning "
          "spindle, it is preferable to rout :  {outer features}->{counter clockwise}  ,  {inner "
          "features}->{clockwise}."},
    {500, "The direction of routing is important !"},
    {501, "File config.txt not found."},
    // ---- the two parabola option words
    {502, "2PTS+TANGENT"},
    {503, "3 POINTS"},
    // ---- depth of single cut, automatic-offset tips, DXF import notes, refusals and messages
    {504, "Depth of Single Cut : "},
    {505, "TIP : 'click to place FIRST point of AUTOMATIC OFFSET WINDOW'"},
    {506, "TIP : 'click to place SECOND point of AUTOMATIC OFFSET WINDOW'"},
    {507, "TIP : 'click on one of the sides of the NEXT OBJECT to be AUTOMATICALLY OFFSET'"},
    {508, "TIP : 'click on one of the sides of the FIRST OBJECT to be AUTOMATICALLY OFFSET'"},
    {509, "TIP : 'no object selected ! click near the OBJECT to be AUTOMATICALLY OFFSET'"},
    {510, "TIP : 'click to place FIRST point of WINDOW to AUTOMATICALLY OFFSET OBJECTS'"},
    {511, "TIP : 'click to place SECOND point to define WINDOW to AUTOMATICALLY OFFSET OBJECTS'"},
    {512,
     "There is no $MEASUREMENT header variable in your dxf file. The current Mivelta Units have "
     "been used to import your dxf file. If your drawing is out of proportion; change the Mivelta "
     "unit and try importing again. You may have to zoom out several times to put your drawing in "
     "focus. All dxf entities have been assigned the current Mivelta ",
     Words::DepthAndDiameter, "."},
    {513,
     "You may have to zoom out several times to put drawing in focus. All dxf entities have been "
     "assigned the current Mivelta ",
     Words::DepthAndDiameter, "."},
    {514, "      Warning !"},
    {515, "A parabola can't be automatically offseted because; the curve produced by offseting all "
          "the points of the original parabola do not yield a parabola object.\n\nThere are 2 "
          "solutions :\n1) Create the offseted parabola manually.\n2) Export to .DXF your project, "
          "then Import back the .DXF (in .DXF a parabola \n    is transformed into a serie of "
          "small connected lines).\n    Finally, try offseting again."},
    {516,
     "A rotated parabola can't be automatically offseted because; the curve produced by offseting "
     "all the points of the original rotated parabola do not yield a rotated parabola object. "
     "\n\nThere are 2 solutions :\n1) Create the offseted rotated parabola manually.\n2) Export to "
     ".DXF your project, then Import back the .DXF (in .DXF a rotated \n    parabola is "
     "transformed into a serie of small connected lines).\n    Finally, try offseting again."},
    {517, "A point can't be automatically offseted because a point is not a curve."},
    {518, "      Warning !"},
    // The About box's title: "Version:1.1.28.19 Mivelta".
    {532, "Version:", Words::Version},
    {533, "An object(s) outside of the Canvas area has been automatically deleted."},
    {534, "Warning !"},
    {535, "An error in the integrity of the routed elements has been detected and automatically "
          "corrected. Please re-defined your routing sequence then proceed."},
    {536, "Warning !"},
    {537,
     "Nothing was Selected !\n\nMove the mouse closer to the desire element and click again.\n\nBy "
     "having the SNAP ON (F3) the cursor turn to a cross when it is in range of an element."},
    {538, "Hint !"},
    {539, "Note : Protrusion can be performed on the interior or exterior of a feature.\n\nFor the "
          "interior of a feature the protrusion factor is less than %100 and more than %100 for "
          "the exterior. The protrusion factor is calculated using the following "
          "formula:\n\nfactor in % = [(R-d*0.95)/R]*100\nd = diameter of the drill\nR = radius of "
          "the circle\n\nFor example to protrude the interior of a circle that has a R=2.832cm and "
          "d=0.3175cm, substituting in the formula we obtain:\nFactor = "
          "[(2.832-0.3175*0.95)/2.832]*100=89.35%\n\nAfter doing the first protrusion, press F9 to "
          "keep on repeating the protrusion until the entire desire area has been covered."},
    {540, "Hint !"},
    {553, "Before defining the routing window, it is recommended to click 'Select Segment' and "
          "select the first object to be routed.\n\nSemi-Automatic routing can take a long time if "
          "you have a large number of objects.\n\nPlease wait until the command is completed."},
    {554, "Warning !"},
    {555, "TIP : 'click location to define initial rotation angle'"},
    {556, "Prior to creating your rout script and g-code files, you must rout your "
          "objects.\n\n<First go to : Menu | Machine -> Rout Semi-Automatically or (CTRL+R)> then "
          "click on the objects that you would like have routed.\n\n<Second go to : Menu | Machine "
          "-> Export '.rs' and G-Code '.nc'\n\nnote : If you omitted these steps just press "
          "'Cancel' at the File Save Prompt."},
    {557, "Rout your objects before exporting !"},
    {560, "Automatic routing can take a long time if you have a large number of objects.\nPlease "
          "wait until the command is completed."},
    {561, "Would you like to generate a report for the imported g-code file ? Yes to Generate "
          "Report, No to Discard Report."},
    {562, "      Warning !"},
};

// Evaluated by the compiler, so a row that breaks the order or goes past the table stops the
// build. The upper bound matters most: EnglishTextTable uses the slot number as an index with no
// check of its own at run time. Insert a new row at its numeric place, for example a slot 63
// between 62 and 64.
static_assert(slotsAscendWithinTable(englishSlots), "English slots must ascend within the table");

// Turns the enumerator of a row into the text to insert. The labels are read on each call, so the
// result follows their value at the moment the table is filled. If a label changes afterwards, the
// slots built from it keep the old wording until EnglishTextTable runs over them again. The labels
// must already hold their text when the first fill takes place.
std::string words(Words kind) {
    // There is no default branch, which lets a compiler with the usual enum warnings report an
    // enumerator that was added to Words but not handled here.
    switch (kind) {
    // Used by slots 152, 238, 464 and 492. In slot 152 it stands in the middle of a sentence, and
    // in 238 and 464 it begins the text, so one wording and capitalisation of the label has to
    // serve both places.
    case Words::Diameter:
        return diameterlabel;
    // Used by the two DXF import notes, slots 512 and 513, where the pair is closed by a full stop
    // from the tail.
    case Words::DepthAndDiameter:
        // The two labels are joined with nothing in between. Whatever separates them in the
        // finished sentence has to be part of the labels themselves.
        return depthlabel + diameterlabel;
    // Used by slot 532 alone, whose head "Version:" has no blank after the colon, so the version
    // follows it directly.
    case Words::Version:
        return VersionAndTitle();
    // Leaves the switch for the common return below, so that rows without shared words get a
    // string that adds nothing to the join.
    case Words::None:
        break;
    }
    // Reached for None, and also for a value that matches no case, so that the function returns a
    // string on every path.
    return std::string();
}

} // namespace

// Defined outside the unnamed namespace, so other source files can call it as well. words() calls
// it further up, before this definition, and therefore depends on the declaration that comes in
// through a header. Changing the text it builds also changes slot 532, the title of the About box,
// at the next fill.
std::string VersionAndTitle() {
    return versiontext + " " + producttitle;
}

// Copies the English texts of a range of slots into the global UiTextTable, both ends included.
// EnglishTextTable(264, 271) writes eight slots, from the snap state to the drill caption.
// EnglishTextTable(62, 64) writes 62 and 64 and leaves 63 alone, as it has no row. Earlier
// contents of the written slots are replaced. EnglishColumn hands this function out as fillTable,
// so its signature must go on matching that field.
void EnglishTextTable(int firstslot, int lastslot) {
    // Walks the list and not the range, so only slots that have a row are ever written. The limits
    // are merely compared and never used as indexes: a range wider than the table writes the
    // listed slots and nothing beyond them, and one with firstslot above lastslot writes nothing.
    for (const EnglishSlot& entry : englishSlots) {
        // Both comparisons are strict, which is what makes the two limits inclusive: a slot equal
        // to firstslot or lastslot passes through to the assignment.
        if (entry.slot < firstslot || entry.slot > lastslot) {
            // Moves on to the next row instead of ending the loop, so the result doesn't depend on
            // the order of the rows. The price is a full pass through the list even for a single
            // slot.
            continue;
        }
        // Joins the three parts and overwrites the slot. For slot 152 this gives "TIP : 'Input ",
        // then diameterlabel, then " size'", with the blanks on both sides coming from the row.
        // The index is in bounds because of the static_assert on the list, not because of the
        // range test above. Were a slot listed twice, the later row would win.
        miveltaattribute.UiTextTable[entry.slot] =
            std::string(entry.head) + words(entry.words) + entry.tail;
    }
}

namespace {

// Every main-menu caption the switch writes, in the order it writes them. The Tap items and the
// lathe export are written apart.
MenuCaptions englishMenus() {
    // Each row pairs a pointer to a member of the form class with its caption. Such a pointer
    // names the member and not an item of a particular form, so the list can be built without a
    // form at hand, and a renamed member shows up as a compile error. The & precedes the letter
    // that serves as the item's access key. Items that share a caption, such as Window1 and
    // Window2, still need a row each. Runs of blanks, as in the Info, Tip and Options rows, belong
    // to the caption.
    return {
        {&TForm_Mivelta::File1, "&File"},
        {&TForm_Mivelta::Open1, "&Open"},
        {&TForm_Mivelta::New1, "&New"},
        {&TForm_Mivelta::Import1, "&Import .DXF"},
        {&TForm_Mivelta::Save2, "&Save"},
        {&TForm_Mivelta::Save1, "Save &As"},
        {&TForm_Mivelta::Merge1, "&Merge"},
        {&TForm_Mivelta::PrintSetup1, "Print &Setup"},
        {&TForm_Mivelta::Print1, "&Print"},
        {&TForm_Mivelta::Exit1, "&Exit"},
        {&TForm_Mivelta::Options1, "&Option"},
        {&TForm_Mivelta::Grid1, "Grid"},
        {&TForm_Mivelta::GridIncrease, "Grid Increase"},
        {&TForm_Mivelta::GrigSmaller, "Grid Decrease"},
        {&TForm_Mivelta::Snap1, "Snap"},
        {&TForm_Mivelta::Nearest1, "&Nearest*"},
        {&TForm_Mivelta::Center1, "Center"},
        {&TForm_Mivelta::Grid2, "Grid*"},
        {&TForm_Mivelta::MidPoint1, "MidPoint"},
        {&TForm_Mivelta::EndPoint1, "EndPoint"},
        {&TForm_Mivelta::Vertex1, "Vertex"},
        {&TForm_Mivelta::Tangent1, "Tangent"},
        {&TForm_Mivelta::Point2, "Point"},
        {&TForm_Mivelta::Intersection1, "Intersection*"},
        {&TForm_Mivelta::Duplicate1, "&Duplicate"},
        {&TForm_Mivelta::InputRotation1, "&Input Rotation"},
        {&TForm_Mivelta::InputTranslation1, "&Input Translation"},
        {&TForm_Mivelta::Tangent2pts1, "2 Points +&Tangent"},
        {&TForm_Mivelta::Draw1, "&Draw"},
        {&TForm_Mivelta::Line1, "&Line"},
        {&TForm_Mivelta::Arc1, "&Circle,Arc"},
        {&TForm_Mivelta::Spine1, "P&arabola"},
        {&TForm_Mivelta::Point1, "&Point"},
        {&TForm_Mivelta::Edit11, "&Edit"},
        {&TForm_Mivelta::Copy1, "&Copy -> Paste (duplicate=ON) | Move (duplicate=OFF)"},
        {&TForm_Mivelta::Rotate1, "&Rotate"},
        {&TForm_Mivelta::Mirror1, "&Mirror"},
        {&TForm_Mivelta::Break1, "&Break"},
        {&TForm_Mivelta::Scale1, "&Scale"},
        {&TForm_Mivelta::Protrusion1, "&Protrusion"},
        {&TForm_Mivelta::Attributes1, "&Attributes"},
        {&TForm_Mivelta::Undo2, "&Undo"},
        {&TForm_Mivelta::Redo1, "R&edo : F9 [Rotation, Copy->Paste | Move, Protrusion]"},
        {&TForm_Mivelta::AutomaticContourOffseting1, "Automatic Contour &Offseting"},
        {&TForm_Mivelta::Select1, "&Select"},
        {&TForm_Mivelta::Segment1, "&Segment"},
        {&TForm_Mivelta::Window1, "&Window"},
        {&TForm_Mivelta::Zoom1, "&Zoom"},
        {&TForm_Mivelta::x151, "&x 2.0"},
        {&TForm_Mivelta::Window2, "&Window"},
        {&TForm_Mivelta::Unzoom1, "Zoom &Out"},
        {&TForm_Mivelta::Reset1, "&Reset"},
        {&TForm_Mivelta::Erase1, "&Erase"},
        {&TForm_Mivelta::Segment2, "&Object(s)"},
        {&TForm_Mivelta::Routs1, "&Rout(s)"},
        {&TForm_Mivelta::Units1, "&Units"},
        {&TForm_Mivelta::Metric1, "&Metric"},
        {&TForm_Mivelta::Imperial1, "&Imperial"},
        {&TForm_Mivelta::View1, "&View"},
        {&TForm_Mivelta::InfoF11, "&Info         : F1"},
        {&TForm_Mivelta::Tip1, "&Tip          : F5"},
        {&TForm_Mivelta::PropertiesF71, "&Options  : F7"},
        {&TForm_Mivelta::RoutElements1, "&Show Rout"},
        {&TForm_Mivelta::Refresh2, "&Refresh"},
        {&TForm_Mivelta::Machine1, "&Machine"},
        {&TForm_Mivelta::MaterialSelection1, "Material Selection"},
        {&TForm_Mivelta::ThreadHole1, "Thread &Hole"},
        {&TForm_Mivelta::none1, "none"},
    };
}

// Written after the Tap items, with the lathe export between the two export items.
MenuCaptions englishMenusBeforeExport() {
    // Export1 stands last here and ExportDXF1 stands first in the following list, which is how the
    // lathe export comes to be written between them. A row added after Export1 would slip in
    // between the milling and the lathe captions, so put new rows above it unless that is
    // intended.
    return {
        {&TForm_Mivelta::SmoothEdges1, "&Smooth Rough Edges and Clean"},
        {&TForm_Mivelta::Rout1, "&Rout Automatically"},
        {&TForm_Mivelta::RoutSemiAutomatic1, "Rout Semi-Automa&tically"},
        {&TForm_Mivelta::Export1, "&Export '.rs' and G-Code '.nc' for CNC Milling"},
    };
}

// Captions that follow the lathe export, including the language menu. French and Spanish are named
// in their own languages, so these two captions are not to be translated into English. Their
// accented letters are written as UTF-8 bytes in hex escapes, which keeps the source plain ASCII
// and independent of the encoding the compiler assumes.
MenuCaptions englishMenusAfterExport() {
    // The French caption is split into two literals on purpose. A hex escape takes in every hex
    // digit that follows, so the "a" of "ais" would be read as part of \xA7 and give a value too
    // large for a char. The compiler joins the two literals again after the escapes are resolved.
    // The Spanish caption needs no split, because the "o" after \xB1 is not a hex digit.
    return {
        {&TForm_Mivelta::ExportDXF1, "Export .DXF"},
        {&TForm_Mivelta::Transmit1, "&Communicate"},
        {&TForm_Mivelta::ComputeCost1, "&Compute Cost"},
        {&TForm_Mivelta::Language1, "&Language"},
        {&TForm_Mivelta::English1, "&English"},
        {&TForm_Mivelta::French1, "&Fran\xC3\xA7"
                                  "ais"},
        {&TForm_Mivelta::Spanish1, "&Espa\xC3\xB1ol"},
        {&TForm_Mivelta::Help1, "&Help"},
        {&TForm_Mivelta::HelpTopics1, "&Help Topics"},
        {&TForm_Mivelta::About1, "&About Mivelta"},
    };
}

} // namespace

// Gathers the English control texts, menu lists and table filler in one value and returns it.
// Nothing visible changes here: no control is written and UiTextTable is not touched, since the
// filler is only stored. Most nested groups are filled from brace lists by position. Two strings
// swapped in such a list still compile and simply end up on the wrong control, so compare any edit
// with the member order of the group's type.
LanguageColumn EnglishColumn() {
    // A string object and not a literal, because the imperial captions are built with + and two
    // literals can't be added. "Work : 15.750" + inch + "x9.500" + inch gives Work :
    // 15.750"x9.500".
    const std::string inch = "\"";
    // Shared beginning of the six drill captions in the metric and imperial lists, so they all
    // carry the same label. It is taken from diameterlabel when the column is built. A column made
    // earlier doesn't follow a later change of the label.
    const std::string drill = diameterlabel + " : ";
    LanguageColumn c;
    c.index = 0;
    // Stores the function for a later call with the range of slots wanted. The shared words inside
    // the table are therefore read when that call happens, whereas the drill captions of this
    // column are fixed now.
    c.fillTable = EnglishTextTable;
    // The parentheses matter. In this form the constructor takes a count and a character and makes
    // 34 blanks. With braces, the initializer-list constructor would be chosen and the result
    // would be a string of two characters, the one with code 34 and a blank.
    c.snapPadding = std::string(34, ' ');
    c.snapWidth = 216;
    // The menu texts are spread over five fields, from here to menusAfterExport, because the Tap
    // items and the lathe export are written between the lists. The order of these assignments has
    // no effect in itself; what counts is that each list goes to its own field.
    c.menus = englishMenus();
    // A single text and not a list of member and caption pairs, as the Tap items are handled apart
    // from the three menu lists.
    c.tap = "Tap #";
    c.menusBeforeExport = englishMenusBeforeExport();
    // The access key is the x, while the milling export in the list before uses the E. That keeps
    // the two neighbouring export items apart on the keyboard. Keep the letters different if
    // either caption is reworded.
    c.latheExport = "E&xport '.rs' and G-Code '.nc' for CNC Lathe";
    c.menusAfterExport = englishMenusAfterExport();
    // Eight captions by position: two work areas, two drills, one depth of cut, then three for
    // custom values. The imperial list below must keep the same order, since each place describes
    // the same choice in the other unit. Some texts also exist as table slots, for example the
    // work areas in 269 and 270 and the custom depth in 433, so a change of wording has to be made
    // in both places. The trailing blanks of the custom captions are part of the text.
    c.machine.metric = {"Work : 40.0cmx24.1cm", "Work : 60.6cmx40.3cm",   drill + "0.3175cm",
                        drill + "0.4763cm",     "&Depth of Cut : 0.40cm", "Custom : ",
                        drill + "Custom ",      "Depth of Cut : Custom "};
    // The same choices as in the metric list, given in inches. 15.750 x 2.54 is 40.005, shown
    // there as 40.0cm, and 23.875 x 2.54 is 60.64, shown as 60.6cm. The drills match as well: 1/8
    // inch is 0.3175cm and 3/16 inch is 0.47625cm, rounded to 0.4763cm. The depth of 0.40cm
    // divided by 2.54 gives 0.157. When a size changes, recompute its partner and keep both in the
    // same position.
    c.machine.imperial = {"Work : 15.750" + inch + "x9.500" + inch,
                          "Work : 23.875" + inch + "x15.875" + inch,
                          drill + "1/8" + inch,
                          drill + "3/16" + inch,
                          "&Depth of Cut : 0.157" + inch,
                          "Custom : ",
                          drill + "Custom ",
                          "Depth of Cut : Custom "};
    // This caption and the two after it name no size and no unit, so one text serves both unit
    // systems and they stand outside the metric and imperial lists. Slot 463 of the table holds
    // the same words.
    c.machine.plainWork = "Work : Custom";
    // Built from diameterlabel directly and not from the drill prefix, and it ends without the
    // trailing blank that the custom drill captions of the two lists have. It comes out the same
    // as slot 464, which joins the same label and tail, so keep the two in step.
    c.machine.plainDrill = diameterlabel + " : Custom";
    // The access key here is the C of Cut, while the depth captions with a size in the metric and
    // imperial lists use the D. The custom depth captions in those lists have no access key at
    // all.
    c.machine.plainDepth = "Depth of &Cut : Custom ";
    // The dialog offers two ways to enter a line, by two points or by a first point with angle and
    // length, and "Point 1" appears twice because each way has its own label for it. The inner
    // braces hold one label for both unit systems, centimetres first and inches second. The angle
    // is in degrees in either system and needs no such pair.
    c.dialogs.line = {"Line Parameters",
                      "2 Points",
                      "Point 1",
                      "Point 2",
                      "1st Point + Angle, Length",
                      "Point 1",
                      "Angle(deg)",
                      {"Length(cm)", "Length(in)"},
                      "Use Mouse",
                      "Continue"};
    // Only a title, one group caption and the two buttons. No text here mentions a unit, so there
    // is no pair of centimetre and inch labels as in the line and circle dialogs.
    c.dialogs.point = {"Point Parameters", "Point", "Use Mouse", "Continue"};
    // Two ways of entry again, by three points or by centre and radius. The order differs from the
    // line dialog: "Use Mouse" and "Continue" come in the middle, ahead of the labels for centre,
    // radius and angles. Don't rearrange this list on the model of the other one. The radius has a
    // centimetre and an inch label in that order, and the angle texts are the same for both units.
    c.dialogs.circle = {"Circle Parameters",
                        "3 Points",
                        "Point 1",
                        "Point 2",
                        "Point 3",
                        "Center Point + Radius",
                        "Use Mouse",
                        "Continue",
                        "Center",
                        {"Radius(cm)", "Radius(in)"},
                        "Angle(deg)",
                        "Begin",
                        "End"};
    // Has three points like the circle, but a single way of entry and no unit pair. The option for
    // a horizontal parabola comes after the two buttons, so "Continue" is not the last string here
    // as it is in the line and point dialogs.
    c.dialogs.parabola = {
        "Parabolic Parameters", "Point 1", "Point 2", "Point 3", "Use Mouse", "Continue",
        "Horizontal Parabola"};
    // Texts of the general input box, the one the tips call "Input Parameter Box", for instance in
    // slots 41 and 52. If the box is renamed here, those tips have to be reworded too, or they
    // will direct the user to a name that no longer appears.
    c.dialogs.input = {"Input Parameters", "Parameters", "Continue"};
    // Display text only: editing it doesn't bind or release a key. The same keys are also named
    // elsewhere, F1, F5, F7 and F9 in the menu captions above and F3 in slots 264 to 266, so a
    // change of key means changing those texts as well.
    c.keyLegend = "F1:INFO  F3:SNAP  F5:TIP  F7:OPTIONS  F9:REDO  ESC:CANCEL";
    // Fifteen captions by position. The nine from "Nearest*" to "Intersection*" repeat the snap
    // entries of the main menu in the same order, asterisks included, but without the access key
    // mark. Reword both together so that the panel and the menu go on naming the snap modes alike.
    c.sidePanel = {"INPUT",   "Rotation", "Translation",   "SNAP",     "Nearest*",
                   "Center",  "Grid*",    "MidPoint",      "EndPoint", "Vertex",
                   "Tangent", "Point",    "Intersection*", "SELECT",   "DUPLICATE"};
    // Returned by value, so the caller gets a complete column of its own and each call builds a
    // fresh one. No state is kept between calls.
    return c;
}
