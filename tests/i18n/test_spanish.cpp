// The switch to Spanish: the Spanish table against the English one (every slot, shared texts,
// tips, the rows kept in English), the shown tip found again, every caption and control text by
// unit, lathe, snap, tangent and custom state, the menus' accelerators, the print style, and a
// round of languages that comes back to the same Spanish.
#include "i18n/english.h"
#include "i18n/languagecolumn.h"
#include "i18n/languageswitch.h"
#include "i18n/spanish.h"

#include "model/staticinit.h"
#include "model/trace.h"
#include "render/miveltaattribute.h"
#include "tests/app/mainwindowfixture.h"
#include "tests/i18n/columntexts.h"
#include "vcl/menus.h"

#include <QMenu>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using mainwindowtest::MainWindowTest;

using i18ntest::filledTable;
using i18ntest::Table;

const std::string Inch = "\"";
// Expected in slot 78, and also the result for a shown tip that can't be found in the table when
// the switch to Spanish runs.
const std::string SpanishIdleTip = "CONSEJO : 'seleccione una orden de MENÚ'";

// Tells which slots must hold the same text in both tables. The bounds are inclusive, and the gaps
// matter: 501 and 503 lie between kept ranges but have Spanish texts of their own in givenRows.
// The table tests use this to choose between expecting equality and expecting a difference, so a
// slot that gets translated has to leave these ranges.
bool keptEnglish(int slot) {
    return (slot >= 495 && slot <= 500) || slot == 502 || (slot >= 504 && slot <= 518) ||
           (slot >= 533 && slot <= 540) || (slot >= 553 && slot <= 557) ||
           (slot >= 560 && slot <= 562);
}

// Slots whose Spanish text differs from that of other slots with the same English text, as the
// Spanish column has always had them.
const std::set<int> UnsharedSlots = {73, 81, 82, 176, 184, 404};

// The rows whose Spanish text is fixed (the telling rows and those that differ in structure).
const std::vector<std::pair<int, std::string>>& givenRows() {
    // Pairs of slot and exact text, checked on the table alone and again after the switch in each
    // window state. The comparison covers blanks, quotes and punctuation, so a slot whose text
    // changes in the Spanish table needs the same change here. Some rows differ from a neighbour
    // by a single word or blank, and that difference is what they pin down.
    static const std::vector<std::pair<int, std::string>> rows = {
        {78, SpanishIdleTip},
        {0, "CONSEJO : 'haga clic para ubicar el PRIMER punto de la LÍNEA'"},
        {184, "CONSEJO : 'haga clic para ubicar PRIMER punto de la LÍNEA'"},
        {10, "CONSEJO : 'haga clic para ubicar el CENTRO del CÍRCULO'"},
        {24, "CONSEJO : 'haga clic para ubicar el PRIMER punto de la PARÁBOLA'"},
        {52, "CONSEJO : 'meta ángulo de rotación en grados dentro de la Caja de Entrada de "
             "Parámetros [Sentido Horario +] [Sentido Antihorario -]'"},
        {155, "CONSEJO : 'Entre Factor de Escala (%) dentro de la Caja de Entrada de Parámetros "
              "(ejemplo : Entre 200.0 para duplicar tamaño)'"},
        {206, "Archivo no salvado."},
        {207, "Precaución!"},
        {208, "Le gustaría Salvar el Trabajo Actual? Oprima Sí para Salvar, No para Eliminar, o "
              "Cancelar para Volver."},
        {212, "Archivo no abierto."},
        {213, "Precaución!"},
        {403, "Archivo ya existe. Oprima Sí para Sobrescrivir, No para Salir sin Salvar."},
        {404, "¡Precaución!"},
        {261, "Archivo cost.txt no encontrado"},
        {501, "Archivo config.txt no encontrado"},
        {413, "Proyecto superó 90% capacidad de memoria. Por favor salve su trabajo pronto, y "
              "después empieza un proyecto nuevo."},
        {414, "Proyecto superó 95% capacidad de memoria. ¡ Por favor salve su trabajo "
              "urgentemente ! "},
        {415, "Proyecto superó 99% capacidad de memoria. ¡ Por favor salve su trabajo "
              "Urgentemente !"},
        {416, "¡ Nada para Rehacer !"},
        {267, "MÉTRICAS [cm]: "},
        {268, "IMPERIALES [pulg.]: "},
        {264, "Snap (F3) : PRENDIDO"},
        {265, "Snap (F3) : APAGADO"},
        {452, "Línea : unidades "},
        {466, "El Costo en Total :"},
        {494, "Tiempo de mecanizado : "},
        {326, "Material"},
        {327, "Plástico"},
        {328, "Aluminio"},
        {329, "Madera"},
        {371, "Contrachapado"},
        {459, "Otro"},
        {490, "Aluminio 6061-T6"},
        {491, "Aluminio 2024-T3"},
        {339, "Azul Mario"},
        {340, "Azul"},
        {341, "Rojo"},
        {342, "Morado"},
        {343, "Amarillo"},
        {344, "Anaranjado"},
        {345, "Verde"},
        {346, "Beige"},
        {347, "Gris Oscuro"},
        {348, "Gris"},
        {349, "Negro"},
        {350, "Blanco"},
        {92, "CONSEJO : 'Archivo Corrupto!'"},
        {199, "Una parábola ya rotada no se puede rotar otra vez."},
        {201, "Una parábola ya rotada no se puede rotar otra vez."},
        {187, "CONSEJO : 'haga clic para ubicar PRIMER punto del CÍRCULO'"},
        {269, "Plano : 40.6cmx30.5cm"},
        {270, "Plano : 81.2cmx61.0cm"},
        {271, "Taladro : 0.3175cm"},
        {81, "CONSEJO : ''seleccione una orden de MENÚ' "},
        {76, "CONSEJO : 'haga clic para ubicar punto INICIAL de TRASLACIÓN de OBJETO(s) "},
        {57, "CONSEJO : 'haga clic sobre LÍNEA para REFLEJAR la VENTANILLA"},
        {82, "CONSEJO : 'haga clic sobre el próximo OBJETO para TALLAR"},
        {122, "CONSEJO : 'haga clic para poner PRIMER punto de VENTANILLA DE TALLADO"},
        {171, "CONSEJO : 'haga clic para poner PRIMER punto de VENTANILLA para MODIFICAR "
              "ATRIBUTOS"},
        {172, "CONSEJO : 'haga clic para poner SEGUNDO punto para definir VENTANILLA y MODIFICAR "
              "ATRIBUTOS"},
        {405, "CONSEJO : 'haga clic sobre primer OBJETO para SOBRESALIR"},
        {407, "CONSEJO : 'haga clic para ubicar FOCO de SALIENTE"},
        {409, "CONSEJO : haga clic para poner SEGUNDO punto para definir VENTANILLA de SALIENTE"},
        {73, "CONSEJO : 'haga clic para obtener PRIMER punto de VENTANILLA ROUT'"},
        {176, " ¡Precaución!"},
        {417, " Cuadrícula = 0.05cm"},
        {430, " Cuadrícula = 1.0\""},
        {431, " Cuadrícula "},
        {433, " Profundidad del Corte : A Medida "},
        {435, " Profundidad de lCorte : "},
        {450, " Parábola rotada: unidades "},
        {463, " Plano : A Medida"},
        {493, "Automatic routing can take a long time if you have a large number of "
              "objects.\nPlease wait until the command is completed.\n\nRuta automáticamente se "
              "sobreponen a todas las rutas existentes. Sí para continuar, no para salir."},
        {503, "3 PUNTOS"},
        {152, "CONSEJO : 'ingrese el tamaño del Diámetro de Taladro'"},
        {238, "Diámetro de Taladro fuera de los límites o Entrada Inválida."},
        {464, "Diámetro de Taladro : A medida"},
        {492, "¡El Diámetro de Taladro seleccionado es demasiado grande para este tamaño de "
              "rosca!"},
    };
    return rows;
}

// ---- the table on its own

TEST(SpanishTable, EverySlotOfTheEnglishTableAndNoOther) {
    const Table english = filledTable(EnglishTextTable);
    const Table spanish = filledTable(SpanishTextTable);
    // Spelled alike in both languages.
    const std::map<int, const char*> alike = {
        {326, "Material is the Spanish word too"},
        {346, "Beige is the Spanish word too"},
        {443, "theta is a symbol's name"},
    };
    for (int i = 0; i < UiTextSlots; ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        // A slot must be used in both languages or in neither. The switch carries the shown tip
        // over by its slot number, so a slot filled in one table only would turn a tip into a
        // blank.
        EXPECT_EQ(spanish[i].empty(), english[i].empty());
        if (english[i].empty()) {
            continue;
        }
        // Each used slot falls into one of three groups: kept in English, spelled alike, or
        // translated. The last group must differ, so an English text left behind in the Spanish
        // table fails here.
        if (keptEnglish(i)) {
            EXPECT_EQ(spanish[i], english[i]);
        } else if (alike.count(i) == 0) {
            EXPECT_NE(spanish[i], english[i]);
        } else {
            EXPECT_EQ(spanish[i], english[i]) << alike.at(i);
        }
    }
}

TEST(SpanishTable, TheGivenRowsAndTheirTitles) {
    const Table spanish = filledTable(SpanishTextTable);
    for (const auto& [slot, text] : givenRows()) {
        EXPECT_EQ(spanish[slot], text) << "slot " << slot;
    }
    // Every message title between 193 and 263 reads alike; 176 and 404 have their own.
    const Table english = filledTable(EnglishTextTable);
    // The range leaves out slots 176 and 404, whose own forms are checked as given rows. Titles
    // are recognised by their English text, including its six leading blanks, so a message body in
    // the same range is passed over.
    for (int i = 193; i <= 263; ++i) {
        if (english[i] == "      Warning !") {
            EXPECT_EQ(spanish[i], "Precaución!") << "slot " << i;
        }
    }
}

TEST(SpanishTable, SlotsWithOneEnglishTextShareOneSpanishText) {
    const Table english = filledTable(EnglishTextTable);
    const Table spanish = filledTable(SpanishTextTable);
    std::map<std::string, int> first; // English text -> first slot holding it
    for (int i = 0; i < UiTextSlots; ++i) {
        // Empty slots would all count as one shared text, and the slots kept in English or listed
        // as unshared follow rules of their own, so none of them may become the first holder of a
        // text.
        if (english[i].empty() || UnsharedSlots.count(i) != 0 || keptEnglish(i)) {
            continue;
        }
        // The map keeps the first slot for each English text, and later holders are compared with
        // that one, which is enough to show that the whole group agrees. The tip for the first
        // point of a line is in slots 0, 94 and 184: slot 0 is stored, 94 is compared with it, and
        // 184 is skipped as unshared.
        const auto [at, inserted] = first.emplace(english[i], i);
        if (!inserted) {
            EXPECT_EQ(spanish[i], spanish[at->second])
                << "slots " << at->second << " and " << i << " share \"" << english[i] << "\"";
        }
    }
    // The unshared ones do differ from the rest of their group.
    EXPECT_NE(spanish[81], spanish[78]);
    // Slot 184 lacks the "el" that slot 0 has. These checks keep UnsharedSlots honest: if such a
    // slot were brought into line with its group, its entry in the set would no longer be needed.
    EXPECT_NE(spanish[184], spanish[0]);
    EXPECT_NE(spanish[73], spanish[122]);
    EXPECT_NE(spanish[82], spanish[130]);
}

TEST(SpanishTable, TipsSpeakSpanishButTheKeptOnes) {
    const Table english = filledTable(EnglishTextTable);
    const Table spanish = filledTable(SpanishTextTable);
    for (int i = 0; i < UiTextSlots; ++i) {
        // Calling rfind with position 0 tests for a prefix only: it gives 0 when the text starts
        // with "TIP : '" and npos otherwise.
        if (english[i].rfind("TIP : '", 0) != 0 || keptEnglish(i)) {
            continue;
        }
        // The text of slot 409 has no quote after the colon, so a shorter head is expected for it.
        const std::string head = i == 409 ? "CONSEJO : " : "CONSEJO : '";
        EXPECT_EQ(spanish[i].rfind(head, 0), 0u) << "slot " << i << ": " << spanish[i];
        // The head alone would not show an English word left further inside the text, so the whole
        // string is searched. The search is case-sensitive.
        EXPECT_EQ(spanish[i].find("TIP"), std::string::npos) << "slot " << i;
    }
    // Slot 555 is in the kept range 553 to 557, so its tip must still have the English head.
    EXPECT_EQ(spanish[555].rfind("TIP : '", 0), 0u);
}

// ---- the switch on the main window with every window built

class SpanishSwitchTest : public i18ntest::LanguageWindowTest {
protected:
    // The trace buffer is shared by the whole program. Tracing is switched off after each test,
    // once the base class has finished, so that the test that turns it on can't affect the ones
    // that follow.
    void TearDown() override {
        LanguageWindowTest::TearDown();
        TraceBuffer.tracedisabled = true;
    }
    // Passes the main form as the sender of its own handler, the way the English tests call
    // englishfunc.
    static void toSpanish() { f().spanishfunc(&f()); }
};

TEST_F(SpanishSwitchTest, EveryTextTheEnglishSwitchWritesHasASpanishOne) {
    const auto english = i18ntest::columnTexts(EnglishColumn());
    const auto spanish = i18ntest::columnTexts(SpanishColumn());
    // Left in English, or the same in both languages.
    const std::map<std::string, const char*> alike = {
        {"Import1", "kept English"},
        {"Snap1", "kept English"},
        {"AutomaticContourOffseting1", "kept English"},
        {"English1", "each language named in its own tongue"},
        {"French1", "each language named in its own tongue"},
        {"Spanish1", "each language named in its own tongue"},
        {"x151", "a factor"},
        {"imperial custom depth", "kept English"},
    };
    // The loop below reads both lists with one index, so unequal lengths have to stop the test
    // before it starts.
    ASSERT_EQ(spanish.size(), english.size());
    for (size_t i = 0; i < english.size(); ++i) {
        const std::string& name = english[i].first;
        // Entries are compared by position, and this assertion makes that valid. A caption missing
        // from one column or written in another order stops the test instead of pairing unrelated
        // texts.
        ASSERT_EQ(spanish[i].first, name) << "the Spanish switch writes in the English order";
        EXPECT_FALSE(spanish[i].second.empty()) << name;
        // Takes the last word of the name. For a name without a blank, rfind gives npos, adding 1
        // wraps round to 0, and the whole name is kept.
        const std::string item = name.substr(name.rfind(' ') + 1);
        // Both forms are looked up because some keys are single item names and one is a phrase:
        // "imperial custom depth" ends in "depth", which is no key, so only the full name finds
        // it.
        const bool same = alike.count(item) != 0 || alike.count(name) != 0;
        // The check works in both directions. An unlisted text that is still English fails, and so
        // does a listed one that has since been translated.
        EXPECT_EQ(spanish[i].second == english[i].second, same)
            << name << ": \"" << spanish[i].second << "\"";
    }
}

TEST_F(SpanishSwitchTest, TheShownTipComesBackInSpanish) {
    // The last case reads slot 561 straight from the shared table while the list is being built,
    // so the table has to be English by then.
    EnglishTextTable();
    struct Case {
        const char* name;
        std::string shown;
        std::string after;
    };
    // The expected texts tell which holder was found. The line tip gives the wording of slot 184,
    // not that of 0, and the rout tip gives the wording that 122 has, not that of 73, so in both
    // cases the highest slot won. A trailing blank, a composed text and the text of slot 561 all
    // miss and give the idle tip.
    const std::vector<Case> cases = {
        {"idle tip, held by seven slots", "TIP : 'select a MENU Command'", SpanishIdleTip},
        {"first line point, held by slots 0, 94 and 184",
         "TIP : 'click to locate FIRST point of LINE'",
         "CONSEJO : 'haga clic para ubicar PRIMER punto de la LÍNEA'"},
        {"rout window, held by 73, 122, 137 and 153",
         "TIP : 'click to place FIRST point of ROUT WINDOW'",
         "CONSEJO : 'haga clic para poner PRIMER punto de VENTANILLA DE TALLADO"},
        {"a trailing blank", "TIP : 'select a MENU Command' ", SpanishIdleTip},
        {"a composed text", "Line length = 3.5cm", SpanishIdleTip},
        {"a text only slot 561 holds", miveltaattribute.UiTextTable[561], SpanishIdleTip},
    };
    for (const Case& c : cases) {
        // The previous turn left the table in Spanish. An English tip can only be found in an
        // English table, so it is refilled before each case.
        EnglishTextTable();
        f().StaticText4->Caption = c.shown;
        toSpanish();
        EXPECT_EQ(f().StaticText4->Caption(), c.after) << c.name;
        // Now both the table and the tip are Spanish, so the search has to find the Spanish text
        // itself. A tip that fell back to the idle one stays there.
        toSpanish();
        EXPECT_EQ(f().StaticText4->Caption(), c.after) << c.name << ", Spanish twice";
    }
}

// Every caption the switch writes that is the same in every state.
using i18ntest::FixedCaption;

const std::vector<FixedCaption>& fixedCaptions() {
    // Each entry pairs a way to read a caption with the text expected there. The state test
    // compares the two, while switchedTexts uses only the reading half. Blanks count: the mouse
    // check box of the circle window starts with one and those of the other three windows don't.
    static const std::vector<FixedCaption> captions = {
        {MENU(File1), "&Archivo"},
        {MENU(Options1), "&Opción"},
        {MENU(Draw1), "&Dibujar"},
        {MENU(Edit11), "&Editar"},
        {MENU(Select1), "&Seleccionar"},
        {MENU(Zoom1), "&Agrandar"},
        {MENU(Erase1), "&Borrar"},
        {MENU(Units1), "&Unidades"},
        {MENU(View1), "&Modo de Ver"},
        {MENU(Machine1), "&Maquinar"},
        {MENU(Transmit1), "&Comunicar"},
        {MENU(Language1), "&Idioma"},
        {MENU(Help1), "&Ayuda"},
        {MENU(ComputeCost1), "&Computar Costo"},
        {MENU(About1), "&A propósito de Mivelta"},
        {MENU(Metric1), "&Métricas"},
        {MENU(Imperial1), "&Imperiales"},
        {MENU(English1), "&English"},
        {MENU(French1), "&Français"},
        {MENU(Spanish1), "&Español"},
        {MENU(Import1), "&Import .DXF"},
        {MENU(Snap1), "Snap"},
        {MENU(AutomaticContourOffseting1), "Automatic Contour &Offseting"},
        {MENU(PropertiesF71), "&Opciones  : F7"},
        {MENU(Grid1), "Cuadrícula"},
        {MENU(Tap11), "Macho #1"},
        {MENU(Tap181), "Macho #18"},
        {MENU(Rout1), "&Tallar Automáticamente"},
        {MENU(Export1), "&Exportar '.rs' y Código G '.nc' para Fresado CNC"},
        {MENU(StaticText5),
         "F1:INFORMACIÓN  F3:SNAP F5:CONSEJO  F7:OPTIONES  F9:REPETIR  ESC:CANCELAR"},
        {MENU(Label2), "ENTRADA"},
        {MENU(Rotation), "Rotación"},
        {MENU(Translation), "Traducción"},
        {MENU(Label3), "CIERRE"},
        {MENU(Nearest), "Más cercano*"},
        {MENU(Center), "Centro"},
        {MENU(Grid), "Cuadrícula*"},
        {MENU(MidPoint), "Punto medio"},
        {MENU(EndPoint), "Punto final"},
        {MENU(Vertex), "Vértice"},
        {MENU(Tangent), "Tangente"},
        {MENU(Point), "Punto"},
        {MENU(Intersection), "Cruce*"},
        {MENU(Label4), "SELECCIONE"},
        {MENU(DUPLICATE), "DUPLICADO"},
        {CTRL(Form_LineParameters, ChkBox_UseMouse), "Utilizar Ratón"},
        {CTRL(Form_PointParameters, ChkBox_UseMouse), "Utilizar Ratón"},
        {CTRL(Form_ParabolicParameters, ChkBox_UseMouse), "Utilizar Ratón"},
        {CTRL(Form_CircleParameters, ChkBox_UseMouse), " Utilizar Ratón"},
        {WINDOW(Form_LineParameters), "Parámetros de Línea"},
        {WINDOW(Form_InputParameter), "Parámetros de Entrada"},
        {CTRL(Form_ManualPageSetup, Label3), "Seleccione el Tamaño del Papel"},
        {WINDOW(Form_ManualPageSetup), "Configurar Página"},
        {CTRL(Form_DesignSelect, Material), "Material"},
        {CTRL(Form_DesignSelect, Aluminium), "Aluminio"},
        {CTRL(Form_ColourSelect, DarkBlue), "Azul Mario"},
        {CTRL(Form_ColourSelect, Button3), "Morado"},
        {CTRL(Form_ColourSelect, Button9), "Blanco"},
    };
    return captions;
}

TEST_F(SpanishSwitchTest, EveryTextByUnitLatheSnapTangentAndCustomState) {
    // The fifth flag doubles the 16 states of the English test, so the custom captions are checked
    // here together with the others and not in a test of their own.
    for (int state = 0; state < 32; ++state) {
        const SwitchState s = enterState(state);
        SCOPED_TRACE(s.name());
        const auto [metric, lathe, snap, tangent, custom] = s;
        // The entry fields hold a typed width with a height of 0, refused: the custom items
        // follow what is chosen, not what was typed.
        f().inputvalue2 = 50.0;
        // With a height of 0 the typed size is 50.0 by 0.0. The custom caption below must read
        // 50.0cmx30.0cm, so its height can't have come from these fields.
        f().inputvalue3 = 0.0;
        f().inputdiameter = 0.5;
        f().inputdepth = 1.27;
        toSpanish();

        // The same rows passed on a table filled on its own. Here they show that the switch really
        // put the Spanish texts into the shared table that the rest of the program reads.
        for (const auto& [slot, text] : givenRows()) {
            EXPECT_EQ(miveltaattribute.UiTextTable[slot], text) << "slot " << slot;
        }
        for (const FixedCaption& c : fixedCaptions()) {
            EXPECT_EQ(c.read(), c.text) << c.name;
        }
        // Index 2 stands for Spanish and 0 for English. Exactly one of the three language items
        // may be checked, so the other two are tested as well.
        EXPECT_EQ(f().languageindex, 2);
        EXPECT_TRUE(f().Spanish1->Checked());
        EXPECT_FALSE(f().English1->Checked());
        EXPECT_FALSE(f().French1->Checked());
        // The plain slot text; the box sizes itself to it, not to the English 216 pixels.
        EXPECT_EQ(f().StaticText3->Caption(),
                  snap ? "Snap (F3) : PRENDIDO" : "Snap (F3) : APAGADO");
        EXPECT_LT(f().StaticText3->Width(), 216);
        // The tangent caption is the same as in English, and only the three-point one is
        // translated.
        EXPECT_EQ(f().Label5->Caption(), tangent ? "2PTS+TANGENT" : "3 PUNTOS");
        // As in the English switch, this caption is written in the lathe state only and otherwise
        // keeps what it held.
        EXPECT_EQ(f().Export2->Caption(),
                  lathe ? "E&xportar '.rs' y Código G '.nc' para Torno CNC" : "as before");
        EXPECT_EQ(Form_LineParameters->Label4->Caption(), metric ? "Largo(cm)" : "Largo(pulg.)");
        EXPECT_EQ(Form_CircleParameters->Lbl_Radius->Caption(),
                  metric ? "Radio(cm)" : "Radio(pulg.)");

        // The list is rebuilt for each state because the unit decides the wording as well as the
        // numbers. In inches the standard sheets are given as fractions, 15 3/4 by 9 1/2, while a
        // custom sheet has decimals: 50.0 / 2.54 is 19.685 and 30.0 / 2.54 is 11.811.
        std::vector<std::pair<TMenuItem*, std::string>> machine;
        if (metric) {
            machine = {
                {f().Work12x16, "Plano : 40.0cmx24.1cm"},
                {f().Work24x32, "Plano : 60.6cmx40.3cm"},
                {f().BiteDremel181, "Diámetro de Taladro : 0.3175cm"},
                {f().DrillDiameter04763cm1, "Diámetro de Taladro : 0.4763cm"},
                {f().DepthofCut500cm1, "&Profundidad de Corte : 0.40cm"},
                {f().WorkCustom2, custom ? "A medida : 50.0cmx30.0cm" : "Plano : A medida"},
                {f().DrillCustom1,
                 custom ? "Diámetro de Taladro    : 0.5cm" : "Diámetro de Taladro : A medida"},
                {f().DepthofCut1,
                 custom ? "&Profundidad de Corte : 1.27cm" : "&Profundidad de Corte : A Medida"},
            };
        } else {
            // The blanks before the colons differ between items and are compared exactly. The
            // custom depth in inches is expected in English, which matches the "imperial custom
            // depth" entry in the column comparison above.
            machine = {
                {f().Work12x16, "Plano : 15 3/4" + Inch + "x9 1/2" + Inch},
                {f().Work24x32, "Plano : 23 7/8" + Inch + "x15 7/8" + Inch},
                {f().BiteDremel181, "Diámetro de Taladro   : 1/8" + Inch},
                {f().DrillDiameter04763cm1, "Diámetro de Taladro : 3/16" + Inch},
                {f().DepthofCut500cm1, "&Profundidad de Corte : 0.157" + Inch},
                {f().WorkCustom2,
                 custom ? "A medida : 19.685" + Inch + "x11.811" + Inch : "Plano : A medida"},
                {f().DrillCustom1, custom ? "Diámetro de Taladro    : A medida 0.197" + Inch
                                          : "Diámetro de Taladro : A medida"},
                {f().DepthofCut1, custom ? "Depth of Cut : Custom 0.500" + Inch
                                         : "&Profundidad de Corte : A Medida"},
            };
        }
        for (const auto& [item, caption] : machine) {
            EXPECT_EQ(item->Caption(), caption) << item->Name;
        }
    }
}

TEST_F(SpanishSwitchTest, TheStyleBoxShowsItsOwnTextOnlyWithNoneChosen) {
    TComboBox* style = Form_ManualPageSetup->Style;
    // Each pass starts from a list that may already be Spanish, so the count of 2 below also shows
    // that repeated switches don't pile up entries.
    for (int chosen : {1, 0, -1}) {
        style->ItemIndex = chosen;
        toSpanish();
        EXPECT_EQ(style->ItemIndex(), chosen);
        ASSERT_EQ(style->Items->Count(), 2);
        EXPECT_EQ(style->Items->Get(0), "Dimensiones Verdaderas");
        EXPECT_EQ(style->Items->Get(1), "Encajar en Página");
        // With nothing chosen the box shows a text that is in neither entry, with the two words in
        // reverse order. With an entry chosen it must show that entry, so the switch may not leave
        // its own text in place then.
        const char* shown = chosen == 1   ? "Encajar en Página"
                            : chosen == 0 ? "Dimensiones Verdaderas"
                                          : "Verdaderas Dimensiones";
        EXPECT_EQ(style->Text(), shown);
    }
}

// Reads the accelerator letter of a caption ("&&" is a plain ampersand), or 0 when it has none;
// counts the accelerators.
char accelerator(const std::string& caption, int& count) {
    char letter = 0;
    count = 0;
    // Stopping one short of the end keeps caption[i + 1] in range. An ampersand at the very end
    // marks no letter and isn't counted, and an empty caption skips the loop.
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') {
            continue;
        }
        if (caption[i + 1] == '&') {
            // Steps over the second ampersand as well, or it would be taken for the start of an
            // accelerator. In "A && &B" the pair is skipped and the count is 1, with the letter b.
            ++i;
            continue;
        }
        ++count;
        // If there are several marks the last letter is kept, and the caller sees the problem from
        // the count. The cast to unsigned char is needed because tolower is undefined for negative
        // values, which bytes of accented UTF-8 letters can be.
        letter = char(std::tolower(static_cast<unsigned char>(caption[i + 1])));
    }
    return letter;
}

void checkAccelerators(TMenuItem* menu, const std::string& path,
                       const std::set<std::string>& knownClashes) {
    // A new map for each call, because letters need to be unique only among the items of one menu.
    // A submenu may use its parent's letters again.
    std::map<char, std::string> taken;
    for (int i = 0; i < menu->Count(); ++i) {
        TMenuItem* item = menu->Items(i);
        // The tutorial groups keep their form captions in every language.
        if (item == Form_Mivelta->QuickStartVideo1) {
            continue;
        }
        const std::string caption = item->Caption();
        int count = 0;
        const char letter = accelerator(caption, count);
        // A caption without an accelerator is allowed, and two in one caption are not.
        EXPECT_LE(count, 1) << path << " > " << caption;
        // An accented letter takes two bytes in UTF-8, both with the top bit set. An ampersand in
        // front of one would mark half a character, and this bit gives it away.
        EXPECT_FALSE(letter & 0x80) << path << " > " << caption << ": accelerator on an accent";
        if (letter != 0) {
            const auto [at, fresh] = taken.emplace(letter, caption);
            // The first item to use a letter keeps it, and a later one is reported. The exemption
            // is looked up by the caption of the later item, so a known clash has to be listed
            // under that caption: "&Español" is in the set, "&English" is not.
            if (!fresh && knownClashes.count(caption) == 0) {
                ADD_FAILURE() << path << ": \"" << at->second << "\" and \"" << caption
                              << "\" share the letter " << letter;
            }
        }
        if (item->Count() > 0) {
            // The set of known clashes is passed down unchanged, so a listed caption is exempt at
            // each level. The growing path shows in a failure message which menu was meant.
            checkAccelerators(item, path + " > " + caption, knownClashes);
        }
    }
}

TEST_F(SpanishSwitchTest, OneAcceleratorPerCaptionAndOneLetterPerMenu) {
    // Both units are walked because the Machine captions are written differently for each. The
    // unit has to be set before the switch, which reads it while writing.
    for (const bool metric : {true, false}) {
        setUnit(metric);
        toSpanish();
        // The menu bar's, the depth items' and the language names' captions are the Spanish
        // column's own: its menu bar has three items on A and two on M, its two depth items
        // share the P, and each language is named in its own tongue.
        const std::set<std::string> knownClashes = {"&Agrandar", "&Ayuda", "&Maquinar",
                                                    "&Profundidad de Corte : A Medida", "&Español"};
        checkAccelerators(f().MainMenu1->Items, "menu bar", knownClashes);
    }
}

TEST_F(SpanishSwitchTest, ItsTraceEntryLacksTheT) {
    TraceBuffer.tracedisabled = false;
    // Rewinds the buffer so that the entry made by the switch lands at index 0, where it is read
    // below, whatever earlier tests have recorded.
    TraceBuffer.tracepos = 0;
    TraceBuffer.tracelevel = -1;
    toSpanish();
    // Tracing goes off before the assertions, since a failed ASSERT leaves the test at once. The
    // assertion on tracepos then makes sure that entry 0 was written in this run.
    TraceBuffer.tracedisabled = true;
    ASSERT_GT(TraceBuffer.tracepos, 0);
    // The class is TForm_Mivelta, but the entry is expected without the leading T.
    EXPECT_STREQ(TraceBuffer.tracenames[0], "Form_Mivelta::spanishfunc");
}

// Everything a switch writes, to compare two switches.
std::vector<std::string> switchedTexts() {
    // Copies the whole table, unused slots included, so the result stays as it was when a later
    // switch overwrites the slots.
    std::vector<std::string> texts(std::begin(miveltaattribute.UiTextTable),
                                   std::end(miveltaattribute.UiTextTable));
    // Walks the menu tree with a list of items still to visit instead of recursion, starting at
    // the root. Children are taken from the back, so the order is not the one on screen, but it is
    // the same for each call as long as the tree doesn't change, and that is what comparing two
    // results needs.
    std::vector<TMenuItem*> items = {Form_Mivelta->MainMenu1->Items};
    while (!items.empty()) {
        TMenuItem* item = items.back();
        items.pop_back();
        // The name goes in with the caption, so two items that swapped their texts would count as
        // a difference and a mismatch can be traced to its item.
        texts.push_back(item->Name + "=" + item->Caption());
        for (int i = 0; i < item->Count(); ++i) {
            items.push_back(item->Items(i));
        }
    }
    for (const FixedCaption& c : fixedCaptions()) {
        texts.push_back(c.read());
    }
    const TForm_Mivelta& m = *Form_Mivelta;
    // These texts depend on the state or on the shown tip, so they are not in the fixed list and
    // have to be added by hand. A new caption of that kind needs a place here to be covered by the
    // round trip.
    for (const std::string& text :
         {m.StaticText3->Caption(), m.StaticText4->Caption(), m.Label5->Caption(),
          Form_CircleParameters->Lbl_Radius->Caption(), Form_ManualPageSetup->Style->Text()}) {
        texts.push_back(text);
    }
    return texts;
}

TEST_F(SpanishSwitchTest, EnglishSpanishFrenchSpanishAgainGivesTheFirstSpanish) {
    // The tip is set while it can still be found in English. It then has to pass through each
    // language by its slot, and a miss on the way would leave the idle tip in the second result.
    f().StaticText4->Caption = "TIP : 'click on OBJECT to COPY'";
    f().englishfunc(&f());
    toSpanish();
    // The first Spanish state must be copied before the French switch, which rewrites the table
    // and the captions it was read from.
    const std::vector<std::string> first = switchedTexts();
    EXPECT_EQ(f().StaticText4->Caption(), "CONSEJO : 'haga clic sobre el OBJETO a COPIAR'");
    // French comes in between so that the second switch to Spanish starts from other texts. A
    // caption that the Spanish switch doesn't write but the French one does would stay French and
    // make the two results differ.
    f().frenchfunc(&f());
    toSpanish();
    EXPECT_EQ(switchedTexts(), first);
}

} // namespace
