// The Spanish table of the user-interface texts: the Spanish text of every slot the English table
// writes, each one literal (the drill and depth words are spelled out, not joined from the shared
// caption words). Slots whose English texts are equal share one Spanish text, so the tip search
// of a later switch lands on the same slot as it does in English; the few exceptions are kept as
// the Spanish column has always had them. Some messages and tips stay in English (see keptEnglish).
#include "i18n/spanish.h"

#include "app/Mivelta1.h"
#include "i18n/languagecolumn.h"
#include "i18n/translatedtable.h"

#include <optional>
#include <string>

namespace {

// Texts that several slots share.
constexpr const char* LineOther = "CONSEJO : 'haga clic para ubicar el OTRO punto de la LÍNEA'";
// Slots 0 and 94 hold this text. The tip search takes the highest exact match, so on a switch away
// from Spanish it answers 94 even when the tip was put up from slot 0, and slot 94 of the next
// language is shown. Slot 184 words the same step without "el" and is therefore found as a text of
// its own.
constexpr const char* LineFirst = "CONSEJO : 'haga clic para ubicar el PRIMER punto de la LÍNEA'";
// Shared by slots from 5 up to 186, so the search answers 186. If slot 186 alone were reworded,
// the same tip would be found at 117 instead, and the next language would show its slot 117.
constexpr const char* ArcFirst = "CONSEJO : 'haga clic para ubicar el PRIMER punto del ARCO'";
// In slots 3 and 4 the second point comes before the third, but in 12 and 13, 17 and 18, 22 and
// 23, and 86 and 87 the third comes first. Go by the slot number, not by the neighbouring rows,
// when changing these.
constexpr const char* ArcSecond = "CONSEJO : 'haga clic para ubicar el SEGUNDO punto del ARCO'";
constexpr const char* ArcThird = "CONSEJO : 'haga clic para ubicar el TERCER punto del ARCO'";
// Each slot with this text (9, 14, 19, 39, 83) is followed by one with the centre tip. The centre
// tip also stands alone further on, so the search finds this one at 83 and the centre at 118.
constexpr const char* CircleSecond =
    "CONSEJO : 'haga clic para ubicar el SEGUNDO punto que define el CÍRCULO'";
constexpr const char* CircleCenter = "CONSEJO : 'haga clic para ubicar el CENTRO del CÍRCULO'";
// Some neighbouring slots hold this text twice, such as 24 and 25 or 29 and 30, and the highest
// copy is 190. Slot 246 speaks of the first end ("extremo") rather than the first point, so it
// must not be folded into this constant.
constexpr const char* ParabolaFirst =
    "CONSEJO : 'haga clic para ubicar el PRIMER punto de la PARÁBOLA'";
constexpr const char* ParabolaSecond =
    "CONSEJO : 'haga clic para ubicar el SEGUNDO punto de la PARÁBOLA'";
// The highest copy is slot 159, well above the last copies of the tangent tip (36) and of the
// second-point tip (90). A shown tip is thus carried over through its own slot, not through a
// neighbour of the same drawing step.
constexpr const char* ParabolaThird =
    "CONSEJO : 'haga clic para ubicar el TERCER punto de la PARÁBOLA'";
// The two literals are joined into one text at compile time. The blank before the first closing
// quote is all that separates "la" from "tangente"; without it the words run together.
constexpr const char* ParabolaTangent = "CONSEJO : 'haga clic sobre el OBJETO para definir la "
                                        "tangente del PRIMER extremo de la PARÁBOLA'";
// Slots 41, 75, 150 and 157 share this text. A translation tip put up from slot 41 is found at 157
// on the next switch, so the two slots need the same meaning in every language.
constexpr const char* TypeTranslation =
    "CONSEJO : 'ingrese la TRASLACIÓN en x e y dentro de la Caja de Entrada de Parámetros'";
// The text tells the user the sign of a typed angle: clockwise is positive, anticlockwise
// negative. It has to change together with that convention, in both slots that use it (52 and 55).
constexpr const char* TypeRotation =
    "CONSEJO : 'meta ángulo de rotación en grados dentro de la Caja de Entrada de Parámetros "
    "[Sentido Horario +] [Sentido Antihorario -]'";
constexpr const char* PickToCopy = "CONSEJO : 'haga clic sobre el OBJETO a COPIAR'";
// The general wording, for slots 51, 104, 133 and 145. Keep it apart from the parabola wording
// below: if the two were made equal, a parabola tip shown from slot 49 would be found at 145 and
// come back as the general tip in the next language.
constexpr const char* PickToBreak = "CONSEJO : 'haga clic sobre el OBJETO a PARTIR'";
constexpr const char* PickToBreakParabola =
    "CONSEJO : 'haga clic sobre el OBJETO para PARTIR la PARÁBOLA'";
// Used by seven slots, the highest being 181. A rotate tip from any of them, slot 60 for instance,
// is carried over through slot 181.
constexpr const char* PickToRotate = "CONSEJO : 'haga clic sobre el OBJETO a ROTAR'";
constexpr const char* PickToMirror = "CONSEJO : 'haga clic sobre el OBJETO a REFLEJAR'";
constexpr const char* PickToErase = "CONSEJO : 'haga clic sobre el OBJETO a BORRAR'";
constexpr const char* PickToScale = "CONSEJO : 'haga clic sobre el OBJETO a ESCALAR'";
constexpr const char* PickFirstToRout = "CONSEJO : 'haga clic sobre el primer OBJETO a TALLAR'";
// Only the first-point prompts of the selection windows are shared constants. Their second-point
// counterparts occur once each (slots 66 to 71 and 79) and are written out in the table, so a
// change of wording for a window has to be made in both places.
constexpr const char* CopyWindowFirst =
    "CONSEJO : 'haga clic para poner el PRIMER punto de la VENTANILLA DE COPIA'";
constexpr const char* EraseWindowFirst =
    "CONSEJO : 'haga clic para poner el PRIMER punto de la VENTANILLA DE BORRADO'";
constexpr const char* MirrorWindowFirst =
    "CONSEJO : 'haga clic para poner el PRIMER punto de la VENTANILLA DE REFLEJO'";
// The highest copy is slot 180. This also matters for the tip a zoom window holds for an
// interrupted command: the switch looks that text up with the same highest-match rule and replaces
// it with the new language's text of the slot found.
constexpr const char* RotateWindowFirst =
    "CONSEJO : 'haga clic para poner el PRIMER punto de la VENTANILLA DE ROTACIÓN'";
// Slot 160 asks for the same point with "definir" in place of "poner". One differing word is
// enough for the search to keep them apart: this text is found at 138, the other at 160.
constexpr const char* ScaleWindowFirst =
    "CONSEJO : 'haga clic para poner el PRIMER punto de la VENTANILLA DE ESCALA'";
constexpr const char* ZoomWindowFirst =
    "CONSEJO : 'haga clic para poner el PRIMER punto de la VENTANILLA DE AMPLIACIÓN'";
constexpr const char* RoutWindowFirst =
    "CONSEJO : 'haga clic para poner PRIMER punto de VENTANILLA DE TALLADO";
// Slot 78, the fallback of the tip search, holds this text, as do 91, 121, 156, 162 and 163. A
// shown idle tip is found at 163, while an unknown text falls back on 78, so both slots must read
// as the idle tip. Slot 81 differs in its quote marks and its trailing blank and is matched
// separately.
constexpr const char* IdleTip = "CONSEJO : 'seleccione una orden de MENÚ'";
// The title that follows most messages, usually in the next slot: 192 holds a message and 193 its
// title. Slots 176 and 404 carry other spellings, one with a leading blank, and do not come from
// this constant.
constexpr const char* Caution = "Precaución!";
constexpr const char* NotSaved = "Archivo no salvado.";
constexpr const char* NotOpen = "Archivo no abierto.";
// The sentence explains the buttons of a three-way question, so its Sí, No and Cancelar have to
// match what the callers of slots 208 and 220 do with each answer. Here No throws the work away.
constexpr const char* SaveOrDiscard =
    "Le gustaría Salvar el Trabajo Actual? Oprima Sí para Salvar, "
    "No para Eliminar, o Cancelar para Volver.";
// Differs from the text above only in the No answer, which here leaves the program without saving.
// That is why slots 214 and 224 cannot share the constant of 208 and 220.
constexpr const char* SaveOrExit = "Le gustaría Salvar el Trabajo Actual? Oprima Sí para Salvar, "
                                   "No para Salir sin Salvar, o Cancelar para Volver.";
// Slots 192, 194 and 196 repeat this message, each followed by its own copy of the title. The
// copies are separate slots, so a new wording belongs here rather than in a single row.
constexpr const char* BadParabola = "Tangente o puntos de la parábola inválidos.";
constexpr const char* DrawVertical =
    "Solución : ¡dibuje una parábola vertical y luego aplique la rotación!";
constexpr const char* BadLinePoints = "Puntos de la línea fuera de los límites o Entrada Inválida.";
constexpr const char* BadCirclePoints =
    "Puntos del círculo fuera de los límites o Entrada Inválida.";
// Goes with the note below as a pair in neighbouring slots: 252 and 253, 254 and 255, 460 and 461.
// The menu names quoted in it should stay the same as the View1 and RoutElements1 captions in
// spanishMenus, or the user is sent to an entry that cannot be found.
constexpr const char* ShowRoutHint =
    "Menú | Modo de Ver -> Mostrar Ruta 'para ver la ruta de mecanizado'";
constexpr const char* ShowRoutNote = "¡Mostrar Ruta permite ver la ruta de mecanizado!";
// The language switch reads slot 265 for the snap box when snapping is off and slot 264 when it is
// on. Slot 266 is a second copy of the off text, so both change together through this constant.
constexpr const char* SnapOff = "Snap (F3) : APAGADO";
// Slot 337 is written to Button1 of the material window when that window exists; slot 361 holds
// the same word.
constexpr const char* Done = "Listo";
constexpr const char* NotAvailable = "N/D";

// Every blank counts: the tip search of the language switch compares texts byte for byte.
constexpr TranslatedSlot spanishSlots[] = {
    // ---- status-line tips, with a few messages and captions among them
    {0, LineFirst},
    {1, LineOther},
    {2, LineOther},
    {3, ArcSecond},
    {4, ArcThird},
    {5, ArcFirst},
    {6, LineOther},
    {7, LineOther},
    {8, LineOther},
    {9, CircleSecond},
    {10, CircleCenter},
    {11, ArcFirst},
    {12, ArcThird},
    {13, ArcSecond},
    {14, CircleSecond},
    {15, CircleCenter},
    {16, ArcFirst},
    {17, ArcThird},
    {18, ArcSecond},
    {19, CircleSecond},
    {20, CircleCenter},
    {21, ArcFirst},
    {22, ArcThird},
    {23, ArcSecond},
    {24, ParabolaFirst},
    {25, ParabolaFirst},
    {26, ParabolaTangent},
    {27, ParabolaThird},
    {28, ParabolaSecond},
    {29, ParabolaFirst},
    {30, ParabolaFirst},
    {31, ParabolaTangent},
    {32, ParabolaThird},
    {33, ParabolaSecond},
    {34, ParabolaFirst},
    {35, ParabolaFirst},
    {36, ParabolaTangent},
    {37, ParabolaThird},
    {38, ParabolaSecond},
    {39, CircleSecond},
    {40, CircleCenter},
    {41, TypeTranslation},
    {42, "CONSEJO : 'haga clic para ubicar el punto INICIAL de TRASLACIÓN del OBJETO'"},
    {43, "CONSEJO : 'haga clic para definir la ubicación FINAL de los OBJETOS a FUSIONAR'"},
    {44, "CONSEJO : 'haga clic en el lugar donde PEGAR la VENTANILLA'"},
    {45, "CONSEJO : 'haga clic en el lugar donde PEGAR el OBJETO'"},
    {46, PickToCopy},
    {47, "CONSEJO : 'haga clic sobre el OBJETO para PARTIR la LÍNEA'"},
    {48, "CONSEJO : 'haga clic sobre el OBJETO para PARTIR el ARCO'"},
    {49, PickToBreakParabola},
    {50, PickToBreakParabola},
    {51, PickToBreak},
    {52, TypeRotation},
    {53, "CONSEJO : 'haga clic sobre la LÍNEA para ROTAR el OBJETO'"},
    {54, "CONSEJO : 'haga clic sobre la LÍNEA para REFLEJAR el OBJETO'"},
    {55, TypeRotation},
    {56, "CONSEJO : 'haga clic sobre la LÍNEA para ROTAR la VENTANILLA'"},
    {57, "CONSEJO : 'haga clic sobre LÍNEA para REFLEJAR la VENTANILLA"},
    {58, RotateWindowFirst},
    {59, MirrorWindowFirst},
    {60, PickToRotate},
    {61, PickToMirror},
    {62, ParabolaSecond},
    {64, ParabolaThird},
    {65, ParabolaFirst},
    {66, "CONSEJO : 'haga clic para poner el SEGUNDO punto y definir la VENTANILLA DE COPIA'"},
    {67, "CONSEJO : 'haga clic para poner el SEGUNDO punto y definir la VENTANILLA DE BORRADO'"},
    {68, "CONSEJO : 'haga clic para poner el SEGUNDO punto y definir la VENTANILLA DE REFLEJO'"},
    {69, "CONSEJO : 'haga clic para poner el SEGUNDO punto y definir la VENTANILLA DE ROTACIÓN'"},
    {70, "CONSEJO : 'haga clic para poner el SEGUNDO punto y definir la VENTANILLA DE TALLADO'"},
    {71, "CONSEJO : 'haga clic para poner el SEGUNDO punto y definir la VENTANILLA DE ESCALA'"},
    {72, EraseWindowFirst},
    {73, "CONSEJO : 'haga clic para obtener PRIMER punto de VENTANILLA ROUT'"},
    {74, ScaleWindowFirst},
    {75, TypeTranslation},
    {76, "CONSEJO : 'haga clic para ubicar punto INICIAL de TRASLACIÓN de OBJETO(s) "},
    {77, CopyWindowFirst},
    {78, IdleTip},
    {79, "CONSEJO : 'haga clic para poner el SEGUNDO punto y definir la VENTANILLA DE "
         "AMPLIACIÓN'"},
    {80, ZoomWindowFirst},
    {81, "CONSEJO : ''seleccione una orden de MENÚ' "},
    {82, "CONSEJO : 'haga clic sobre el próximo OBJETO para TALLAR"},
    {83, CircleSecond},
    {84, CircleCenter},
    {85, ArcFirst},
    {86, ArcThird},
    {87, ArcSecond},
    {88, ParabolaFirst},
    {89, ParabolaThird},
    {90, ParabolaSecond},
    {91, IdleTip},
    {92, "CONSEJO : 'Archivo Corrupto!'"},
    {93, "CONSEJO : '¡mueva el ratón para redibujar el contorno!'"},
    {94, LineFirst},
    {95, PickToCopy},
    {96, CopyWindowFirst},
    {97, CopyWindowFirst},
    {98, PickToRotate},
    {99, PickToMirror},
    {100, RotateWindowFirst},
    {101, MirrorWindowFirst},
    {102, RotateWindowFirst},
    {103, MirrorWindowFirst},
    {104, PickToBreak},
    {105, PickToCopy},
    {106, CopyWindowFirst},
    {107, CircleCenter},
    {108, ArcFirst},
    {109, CircleCenter},
    {110, ArcFirst},
    {111, CircleCenter},
    {112, ArcFirst},
    {113, ParabolaFirst},
    {114, ParabolaFirst},
    {115, ParabolaFirst},
    {116, ArcFirst},
    {117, ArcFirst},
    {118, CircleCenter},
    {119, ParabolaFirst},
    {120, ParabolaFirst},
    {121, IdleTip},
    {122, RoutWindowFirst},
    {123, ScaleWindowFirst},
    {124, EraseWindowFirst},
    {125, PickToErase},
    {126, PickToErase},
    {127, PickToCopy},
    {128, PickToMirror},
    {129, PickToRotate},
    {130, "CONSEJO : 'haga clic sobre el próximo OBJETO para TALLAR'"},
    {131, PickToScale},
    {132, PickToRotate},
    {133, PickToBreak},
    {134, EraseWindowFirst},
    {135, CopyWindowFirst},
    {136, MirrorWindowFirst},
    {137, RoutWindowFirst},
    {138, ScaleWindowFirst},
    {139, RotateWindowFirst},
    {140, ZoomWindowFirst},
    {141, CopyWindowFirst},
    {142, PickToCopy},
    {143, MirrorWindowFirst},
    {144, PickToMirror},
    {145, PickToBreak},
    {146, RotateWindowFirst},
    {147, PickToRotate},
    {148, PickFirstToRout},
    {149, "CONSEJO : 'ingrese las dimensiones x e y del Plano dentro de la Caja de Entrada de "
          "Parámetros'"},
    {150, TypeTranslation},
    {151, "CONSEJO : 'haga clic para definir la ubicación INICIAL de los objetos a FUSIONAR'"},
    {152, "CONSEJO : 'ingrese el tamaño del Diámetro de Taladro'"},
    {153, RoutWindowFirst},
    {154, PickFirstToRout},
    {155, "CONSEJO : 'Entre Factor de Escala (%) dentro de la Caja de Entrada de Parámetros "
          "(ejemplo : Entre 200.0 para duplicar tamaño)'"},
    {156, IdleTip},
    {157, TypeTranslation},
    {158, "CONSEJO : 'haga clic en el punto tangente al PRIMER extremo de la PARÁBOLA'"},
    {159, ParabolaThird},
    {160, "CONSEJO : 'haga clic para definir el PRIMER punto de la VENTANILLA DE ESCALA'"},
    {161, PickToScale},
    {162, IdleTip},
    {163, IdleTip},
    {164, "CONSEJO : 'haga clic para ubicar el ORIGEN de la ROTACIÓN'"},
    {165, RotateWindowFirst},
    {166, PickToRotate},
    {168, CopyWindowFirst},
    {169, PickToCopy},
    {170, "CONSEJO : 'haga clic sobre el OBJETO para BORRAR su RUTA'"},
    {171, "CONSEJO : 'haga clic para poner PRIMER punto de VENTANILLA para MODIFICAR ATRIBUTOS"},
    {172, "CONSEJO : 'haga clic para poner SEGUNDO punto para definir VENTANILLA y MODIFICAR "
          "ATRIBUTOS"},
    {173, "CONSEJO : 'haga clic para poner el PRIMER punto de la VENTANILLA para BORRAR las "
          "RUTAS'"},
    {174, "CONSEJO : 'haga clic para poner el SEGUNDO punto y definir la VENTANILLA para BORRAR "
          "las RUTAS'"},
    {175, "Dimensiones del Plano fuera de los límites o Entrada Inválida."},
    {176, " ¡Precaución!"},
    {177, "Verdaderas Dimensiones"},
    {178, "Encajar en Página"},
    {179, "Configure primero la impresora en Archivo->Configurar Impresión"},
    {180, RotateWindowFirst},
    {181, PickToRotate},
    {182, "CONSEJO : 'haga clic para CREAR un PUNTO'"},
    {183, "CONSEJO : 'haga clic sobre el OBJETO para MODIFICAR ATRIBUTOS'"},
    {184, "CONSEJO : 'haga clic para ubicar PRIMER punto de la LÍNEA'"},
    {185, "CONSEJO : '¡ningún objeto seleccionado! Haga clic sobre el OBJETO para MODIFICAR "
          "ATRIBUTOS'"},
    {186, ArcFirst},
    {187, "CONSEJO : 'haga clic para ubicar PRIMER punto del CÍRCULO'"},
    {188, "CONSEJO : 'haga clic sobre el PRÓXIMO OBJETO para MODIFICAR ATRIBUTOS'"},
    {189, "CONSEJO : 'haga clic sobre el PRÓXIMO OBJETO para QUITAR su RUTA'"},
    {190, ParabolaFirst},
    {191, "CONSEJO : 'ingrese la PROFUNDIDAD de CORTE'"},
    // ---- messages, most followed by the title of their box; a few tips among them
    {192, BadParabola},
    {193, Caution},
    {194, BadParabola},
    {195, Caution},
    {196, BadParabola},
    {197, Caution},
    {198, DrawVertical},
    {199, "Una parábola ya rotada no se puede rotar otra vez."},
    {200, DrawVertical},
    {201, "Una parábola ya rotada no se puede rotar otra vez."},
    {202, "Puntos del círculo inválidos."},
    {203, Caution},
    {204, "Puntos parabólicos inválidos."},
    {205, Caution},
    {206, NotSaved},
    {207, Caution},
    {208, SaveOrDiscard},
    {209, Caution},
    {210, NotSaved},
    {211, Caution},
    {212, NotOpen},
    {213, Caution},
    {214, SaveOrExit},
    {215, Caution},
    {216, NotOpen},
    {217, Caution},
    {218, NotSaved},
    {219, Caution},
    {220, SaveOrDiscard},
    {221, Caution},
    {222, NotSaved},
    {223, Caution},
    {224, SaveOrExit},
    {225, Caution},
    {226, "Mivelta: CAD/CAM 2D para pequeños routers, fresadoras y tornos CNC. Dibuje la pieza, "
          "defina la secuencia de tallado y exporte el guión de tallado y el G-code para la "
          "máquina.\n\nCopyright (C) 2026 los desarrolladores de Mivelta."},
    {228, "Factor de Escala fuera de los límites permitidos o Entrada Inválida."},
    {229, Caution},
    {230, "Ángulo de Rotación fuera de los límites o Entrada Inválida."},
    {231, Caution},
    {232, "Valores de Traslación fuera de los límites o Entrada Inválida."},
    {233, Caution},
    {238, "Diámetro de Taladro fuera de los límites o Entrada Inválida."},
    {239, Caution},
    {240, "Profundidad de Corte fuera de los límites o Entrada Inválida."},
    {241, Caution},
    {244, "Punto fuera de los límites o Entrada Inválida."},
    {245, Caution},
    {246, "CONSEJO : 'haga clic para ubicar el PRIMER extremo de la PARÁBOLA'"},
    {247, "CONSEJO : 'haga clic para ubicar el SEGUNDO extremo de la PARÁBOLA'"},
    {248, BadLinePoints},
    {249, Caution},
    {250, BadLinePoints},
    {251, Caution},
    {252, ShowRoutHint},
    {253, ShowRoutNote},
    {254, ShowRoutHint},
    {255, ShowRoutNote},
    {256, BadCirclePoints},
    {257, Caution},
    {258, BadCirclePoints},
    {259, Caution},
    {260, "¡Se recomienda encarecidamente seleccionar la opción del Menú : |Maquinar|->|Suavizar "
          "Bordes Ásperos y Limpiar| para obtener pieza(s) bien limpia(s), sin ningún borde "
          "áspero indeseado!"},
    {261, "Archivo cost.txt no encontrado"},
    {262, "Puntos de la parábola fuera de los límites o Entrada Inválida."},
    {263, Caution},
    // ---- snap state, unit read-out prefixes, standard work-area and drill captions
    {264, "Snap (F3) : PRENDIDO"},
    {265, SnapOff},
    {266, SnapOff},
    {267, "MÉTRICAS [cm]: "},
    {268, "IMPERIALES [pulg.]: "},
    {269, "Plano : 40.6cmx30.5cm"},
    {270, "Plano : 81.2cmx61.0cm"},
    {271, "Taladro : 0.3175cm"},
    // ---- the material, page-setup and colour windows, material words and notes
    {326, "Material"},
    {327, "Plástico"},
    {328, "Aluminio"},
    {329, "Madera"},
    {330, "Opciones"},
    {331, "Tipo"},
    {332, "Seleccione un Tipo"},
    {333, "Espesor"},
    {334, "Seleccione un Espesor"},
    {335, "Color"},
    {336, "Escoja un Color"},
    {337, Done},
    {338, "Restablecer"},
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
    {352, "Seleccione el Tamaño del Papel"},
    {353, "Seleccione un Tamaño"},
    {355, "Tamaño de Papel a Medida.                          Unidades"},
    {357, "Ancho"},
    {358, "Alto"},
    {359, "Estilo de Impresión"},
    {361, Done},
    {362, "Configurar Página"},
    {363, "Ingrese solo dígitos"},
    {364, "Falta Información"},
    {365, "Dimensiones Verdaderas:"},
    {366, "Imprime el dibujo actual con sus medidas exactas"},
    {367, "Si algún dibujo sale del área del papel, no se imprimirá"},
    {368, "Encajar en Página:"},
    {369, "Reduce todo el espacio de trabajo al tamaño del papel"},
    {370, "Para dibujos pequeños se recomienda la opción Dimensiones Verdaderas"},
    {371, "Contrachapado"},
    {372, "Material plástico: Plancha de espuma de PVC rígido"},
    {398, "- Versátil"},
    {399, "- Colorido"},
    {400, "- Resistente a la decoloración"},
    // ---- overwrite question, protrusion tips, capacity and redo messages, grid and custom
    // captions, the object information panel, cost, material notes, messages and hints
    {403, "Archivo ya existe. Oprima Sí para Sobrescrivir, No para Salir sin Salvar."},
    {404, "¡Precaución!"},
    {405, "CONSEJO : 'haga clic sobre primer OBJETO para SOBRESALIR"},
    {406, "CONSEJO : 'haga clic sobre el próximo OBJETO para SOBRESALIR'"},
    {407, "CONSEJO : 'haga clic para ubicar FOCO de SALIENTE"},
    {408, "CONSEJO : 'haga clic para poner el PRIMER punto de la VENTANILLA de SALIENTE'"},
    {409, "CONSEJO : haga clic para poner SEGUNDO punto para definir VENTANILLA de SALIENTE"},
    {410, "CONSEJO : 'haga clic sobre el OBJETO para SOBRESALIR'"},
    {413, "Proyecto superó 90% capacidad de memoria. Por favor salve su trabajo pronto, y después "
          "empieza un proyecto nuevo."},
    {414, "Proyecto superó 95% capacidad de memoria. ¡ Por favor salve su trabajo urgentemente ! "},
    {415, "Proyecto superó 99% capacidad de memoria. ¡ Por favor salve su trabajo Urgentemente !"},
    {416, "¡ Nada para Rehacer !"},
    {417, " Cuadrícula = 0.05cm"},
    {418, " Cuadrícula = 0.1cm"},
    {419, " Cuadrícula = 0.25cm"},
    {420, " Cuadrícula = 0.5cm"},
    {421, " Cuadrícula = 1.0cm"},
    {422, " Cuadrícula = 1.25cm"},
    {423, " Cuadrícula = 2.5cm"},
    {424, " Cuadrícula = 0.02\""},
    {425, " Cuadrícula = 0.04\""},
    {426, " Cuadrícula = 0.1\""},
    {427, " Cuadrícula = 0.2\""},
    {428, " Cuadrícula = 0.4\""},
    {429, " Cuadrícula = 0.5\""},
    {430, " Cuadrícula = 1.0\""},
    {431, " Cuadrícula "},
    {432, "Taladro : A medida "},
    {433, " Profundidad del Corte : A Medida "},
    {434, "Tamaño de Taladro : "},
    {435, " Profundidad de lCorte : "},
    {436, "Tipo de rosca  : "},
    {437, " tallado"},
    {438, "¡Objeto NO tallado!"},
    {439, "Pendiente (grados) = "},
    {440, "Pendiente P1 (grados) : "},
    {441, "Pendiente P3 (grados) : "},
    {442, "Objeto # "},
    {443, "theta = "},
    {444, "Pendiente i (grados) : "},
    {445, "Pendiente f (grados) : "},
    {446, "Propiedades del Material"},
    {447, "Tipo : "},
    {448, "Espesor : "},
    {449, "Color : "},
    {450, " Parábola rotada: unidades "},
    {451, "Parábola : unidades "},
    {452, "Línea : unidades "},
    {453, "Punto : unidades "},
    {454, NotAvailable},
    {455, "Carta 8.5\"X 11\""},
    {456, "Círculo : unidades "},
    {458, NotAvailable},
    {459, "Otro"},
    {460, ShowRoutHint},
    {461, ShowRoutNote},
    {462, "A medida : "},
    {463, " Plano : A Medida"},
    {464, "Diámetro de Taladro : A medida"},
    {465, "&Profundidad de Corte : A Medida"},
    {466, "El Costo en Total :"},
    {474, "¡No es posible roscar en madera!"},
    {476, "Use un solo diámetro de taladro por archivo de proyecto."},
    {480, "La profundidad de corte excede la profundidad máxima para la combinación de material y "
          "taladro seleccionada. ¡La profundidad de corte se ajustó a la máxima permitida para esa "
          "combinación de material y taladro!"},
    {481, "Nota:"},
    {482, "Aluminio 6061-T6 : Aluminio de Uso General"},
    {483, "- Resistente"},
    {484, "- Fácil de Soldar"},
    {485, "- Acabado Mate"},
    {486, "Aluminio 2024-T3 : Aluminio de Grado Aeroespacial"},
    {487, "- Alta Resistencia"},
    {488, "- Maleable"},
    {489, "- Acabado Brillante"},
    {490, "Aluminio 6061-T6"},
    {491, "Aluminio 2024-T3"},
    {492, "¡El Diámetro de Taladro seleccionado es demasiado grande para este tamaño de rosca!"},
    {493, "Automatic routing can take a long time if you have a large number of objects.\nPlease "
          "wait until the command is completed.\n\nRuta automáticamente se sobreponen a todas "
          "las rutas existentes. Sí para continuar, no para salir."},
    {494, "Tiempo de mecanizado : "},
    {501, "Archivo config.txt no encontrado"},
    // ---- the parabola option word of three points (the other one stays English)
    {503, "3 PUNTOS"},
};

// Rows the Spanish column keeps in English: the merge question, the export reminders, the
// routing-direction hint, the automatic-offset tips and warnings, the DXF import notes, the
// deleted-objects and integrity warnings, the empty-click and protrusion hints, the g-code report
// question and their titles. They come from the English table, joined words included.
constexpr SlotRange keptEnglish[] = {{495, 500}, {502, 502}, {504, 518},
                                     {533, 540}, {553, 557}, {560, 562}};

// Checked while compiling, so a row put in the wrong place stops the build instead of showing up
// as a wrong text at run time. Only spanishSlots is passed in: keptEnglish has to be kept clear of
// it by hand. That is why its ranges leave gaps at 501 and 503, which have Spanish rows.
static_assert(slotsAscendWithinTable(spanishSlots), "Spanish slots must ascend within the table");

} // namespace

// Fills the slots from two sources, the Spanish rows and the ranges kept in English, within the
// bounds given. The language switch calls it with 0 and 562, and 562 is also the end of the last
// kept range. A row added above that number would not be reached by the switch until LastTableSlot
// is raised too. A slot in neither list, such as 63 or 167, has no text here.
void SpanishTextTable(int firstslot, int lastslot) {
    FillTranslatedTable(spanishSlots, keptEnglish, "Versión:", firstslot, lastslot);
}

namespace {

// Every main-menu caption the switch writes, in the English order. Import1, Snap1 and
// AutomaticContourOffseting1 keep their English captions.
MenuCaptions spanishMenus() {
    // Each row pairs a pointer to a menu member of the form with its caption, so no form is needed
    // to build the list; the switch applies it to one later and skips null items. The & marks the
    // access key. From "&Abrir" to "Sa&lir" the keys are A, N, I, S, C, F, O, P and L: "Salvar
    // &Como" and "Sa&lir" mark a later letter because S already belongs to "&Salvar". Check the
    // neighbouring entries before moving an &.
    return {
        {&TForm_Mivelta::File1, "&Archivo"},
        {&TForm_Mivelta::Open1, "&Abrir"},
        {&TForm_Mivelta::New1, "&Nuevo"},
        {&TForm_Mivelta::Import1, "&Import .DXF"},
        {&TForm_Mivelta::Save2, "&Salvar"},
        {&TForm_Mivelta::Save1, "Salvar &Como"},
        {&TForm_Mivelta::Merge1, "&Fusionar"},
        {&TForm_Mivelta::PrintSetup1, "C&onfigurar Impresión"},
        {&TForm_Mivelta::Print1, "Im&primir"},
        {&TForm_Mivelta::Exit1, "Sa&lir"},
        {&TForm_Mivelta::Options1, "&Opción"},
        {&TForm_Mivelta::Grid1, "Cuadrícula"},
        {&TForm_Mivelta::GridIncrease, "Aumentar Cuadrícula"},
        {&TForm_Mivelta::GrigSmaller, "Reducir Cuadrícula"},
        {&TForm_Mivelta::Snap1, "Snap"},
        {&TForm_Mivelta::Nearest1, "&Más cercano*"},
        {&TForm_Mivelta::Center1, "Centro"},
        {&TForm_Mivelta::Grid2, "Cuadrícula*"},
        {&TForm_Mivelta::MidPoint1, "Punto medio"},
        {&TForm_Mivelta::EndPoint1, "Punto final"},
        {&TForm_Mivelta::Vertex1, "Vértice"},
        {&TForm_Mivelta::Tangent1, "Tangente"},
        {&TForm_Mivelta::Point2, "Punto"},
        {&TForm_Mivelta::Intersection1, "Cruce*"},
        {&TForm_Mivelta::Duplicate1, "&Duplicar"},
        {&TForm_Mivelta::InputRotation1, "Entrada de &Rotación"},
        {&TForm_Mivelta::InputTranslation1, "Entrada de Tra&slación"},
        {&TForm_Mivelta::Tangent2pts1, "2 Puntos +&Tangente"},
        {&TForm_Mivelta::Draw1, "&Dibujar"},
        {&TForm_Mivelta::Line1, "&Línea"},
        {&TForm_Mivelta::Arc1, "&Círculo, Arco"},
        {&TForm_Mivelta::Spine1, "P&arábola"},
        {&TForm_Mivelta::Point1, "&Punto"},
        {&TForm_Mivelta::Edit11, "&Editar"},
        {&TForm_Mivelta::Copy1, "&Copiar -> Pegar (duplicar=PRENDIDO) | Mover (duplicar=APAGADO)"},
        {&TForm_Mivelta::Rotate1, "&Rotar"},
        {&TForm_Mivelta::Mirror1, "Re&flejar"},
        {&TForm_Mivelta::Break1, "&Partir"},
        {&TForm_Mivelta::Scale1, "&Escalar"},
        {&TForm_Mivelta::Protrusion1, "&Saliente"},
        {&TForm_Mivelta::Attributes1, "&Atributos"},
        {&TForm_Mivelta::Undo2, "&Deshacer"},
        {&TForm_Mivelta::Redo1, "Re&hacer : F9 [Rotación, Copiar->Pegar | Mover, Saliente]"},
        {&TForm_Mivelta::AutomaticContourOffseting1, "Automatic Contour &Offseting"},
        {&TForm_Mivelta::Select1, "&Seleccionar"},
        {&TForm_Mivelta::Segment1, "&Segmento"},
        {&TForm_Mivelta::Window1, "&Ventanilla"},
        {&TForm_Mivelta::Zoom1, "&Agrandar"},
        {&TForm_Mivelta::x151, "&x 2.0"},
        {&TForm_Mivelta::Window2, "&Ventanilla"},
        {&TForm_Mivelta::Unzoom1, "&Achicar"},
        {&TForm_Mivelta::Reset1, "&Restablecer"},
        {&TForm_Mivelta::Erase1, "&Borrar"},
        {&TForm_Mivelta::Segment2, "&Objeto(s)"},
        {&TForm_Mivelta::Routs1, "&Ruta(s)"},
        {&TForm_Mivelta::Units1, "&Unidades"},
        {&TForm_Mivelta::Metric1, "&Métricas"},
        {&TForm_Mivelta::Imperial1, "&Imperiales"},
        {&TForm_Mivelta::View1, "&Modo de Ver"},
        {&TForm_Mivelta::InfoF11, "&Información : F1"},
        {&TForm_Mivelta::Tip1, "&Consejo : F5"},
        {&TForm_Mivelta::PropertiesF71, "&Opciones  : F7"},
        {&TForm_Mivelta::RoutElements1, "&Mostrar Ruta"},
        {&TForm_Mivelta::Refresh2, "&Refrescar"},
        {&TForm_Mivelta::Machine1, "&Maquinar"},
        {&TForm_Mivelta::MaterialSelection1, "Selección de Material"},
        {&TForm_Mivelta::ThreadHole1, "Agujero &Roscado"},
        {&TForm_Mivelta::none1, "ninguno"},
    };
}

// Written after the Tap items, with the lathe export between the two export items.
MenuCaptions spanishMenusBeforeExport() {
    // The switch writes this list whatever the mode, so Export1 gets its milling caption in lathe
    // mode as well. The lathe export must stay out of the list: it has its own field, which is
    // written only when lathemode is set.
    return {
        {&TForm_Mivelta::SmoothEdges1, "&Suavizar Bordes Ásperos y Limpiar"},
        {&TForm_Mivelta::Rout1, "&Tallar Automáticamente"},
        {&TForm_Mivelta::RoutSemiAutomatic1, "Tallar Se&mi-Automáticamente"},
        {&TForm_Mivelta::Export1, "&Exportar '.rs' y Código G '.nc' para Fresado CNC"},
    };
}

// Kept as a list of its own because the switch may write the lathe caption just before it. Joining
// it to the list above would move that caption to the end of the sequence.
MenuCaptions spanishMenusAfterExport() {
    // The three language entries are each named in their own language, so a user who has landed in
    // the wrong one can still find the way back. Their ticks are not set here; the switch sets
    // them from the column's index.
    return {
        {&TForm_Mivelta::ExportDXF1, "Exportar .DXF"},
        {&TForm_Mivelta::Transmit1, "&Comunicar"},
        {&TForm_Mivelta::ComputeCost1, "&Computar Costo"},
        {&TForm_Mivelta::Language1, "&Idioma"},
        {&TForm_Mivelta::English1, "&English"},
        {&TForm_Mivelta::French1, "&Français"},
        {&TForm_Mivelta::Spanish1, "&Español"},
        {&TForm_Mivelta::Help1, "&Ayuda"},
        {&TForm_Mivelta::HelpTopics1, "&Temas de Ayuda"},
        {&TForm_Mivelta::About1, "&A propósito de Mivelta"},
    };
}

} // namespace

// Builds a fresh column at each call and returns it by value; the switch only reads it during its
// run. The index and the fillTable pointer have no default value, so both must be assigned before
// the column is used. A string left unassigned is empty, and the switch would write it as an empty
// caption: only a null control or the empty snapWidth is skipped.
LanguageColumn SpanishColumn() {
    // Being a std::string, it lets the literals beside it be joined with +, which two bare
    // literals cannot do. It is the same mark the switch appends to custom values in imperial
    // units.
    const std::string inch = "\"";
    // One blank before the colon, for the fixed drill sizes and the plain custom caption. With
    // "0.3175cm" added it gives "Diámetro de Taladro : 0.3175cm".
    const std::string drill = "Diámetro de Taladro : ";
    // The head of the custom drill caption while that item is ticked, with four blanks before the
    // colon. For a drill of 0.3175 cm the switch makes "Diámetro de Taladro    : 0.3175cm" in
    // metric units; in imperial units the head also carries "A medida " and the value is converted
    // to 0.125 inch.
    const std::string customDrill = "Diámetro de Taladro    : ";
    LanguageColumn c;
    // The number ties the column to its menu tick: the switch ticks English1 for 0, French1 for 1
    // and Spanish1 for 2. It is also stored in the form's languageindex, so it must not be
    // renumbered here alone.
    c.index = 2;
    // A default argument does not carry over to a call through a function pointer, so the switch
    // always passes both bounds. It makes this call only after looking up the shown tip, because
    // the refill overwrites the texts the lookup compares with.
    c.fillTable = SpanishTextTable;
    // The snap box shows its slot's text alone and keeps its width.
    c.snapPadding = "";
    // With no value here the switch does not touch the width, so whatever width the box has at
    // that moment stays, including one set by an earlier switch to another language.
    c.snapWidth = std::nullopt;
    c.menus = spanishMenus();
    // The switch adds the running number directly, giving "Macho #1" to "Macho #18" for the
    // eighteen Tap items. No blank is put in between, so one would have to be part of this text.
    c.tap = "Macho #";
    c.menusBeforeExport = spanishMenusBeforeExport();
    // Used only in lathe mode; otherwise Export2 keeps the caption it has. The access key is x
    // here, since the milling export already uses E.
    c.latheExport = "E&xportar '.rs' y Código G '.nc' para Torno CNC";
    c.menusAfterExport = spanishMenusAfterExport();
    // The eight texts are matched by position: small and large work size, small and large drill,
    // depth, then the three custom heads. All are strings, so two swapped lines would still
    // compile and label the wrong items. The fixed sizes are rounded from the inch captions below:
    // 15 3/4 inches is 40.005 cm, shown as 40.0, and 3/16 inch is 0.47625 cm, shown as 0.4763. The
    // custom heads end in a blank because the value follows at once: a work size of 30.5 by 20
    // gives "A medida : 30.5cmx20.0cm".
    c.machine.metric = {"Plano : 40.0cmx24.1cm",
                        "Plano : 60.6cmx40.3cm",
                        drill + "0.3175cm",
                        drill + "0.4763cm",
                        "&Profundidad de Corte : 0.40cm",
                        "A medida : ",
                        customDrill,
                        "&Profundidad de Corte : "};
    // The imperial custom depth caption is the English one.
    c.machine.imperial = {"Plano : 15 3/4" + inch + "x9 1/2" + inch,
                          "Plano : 23 7/8" + inch + "x15 7/8" + inch,
                          "Diámetro de Taladro   : 1/8" + inch,
                          drill + "3/16" + inch,
                          "&Profundidad de Corte : 0.157" + inch,
                          "A medida : ",
                          customDrill + "A medida ",
                          "Depth of Cut : Custom "};
    // This and the two texts below are shown while the matching custom item is not ticked. They
    // serve both units, so they must hold neither a value nor a unit mark.
    c.machine.plainWork = "Plano : A medida";
    // Built from the one-blank head, so it reads the same as slot 464 of the table. The caption
    // changes to the four-blank head once the item is ticked.
    c.machine.plainDrill = drill + "A medida";
    // Slot 465 holds the same text as a separate literal, so a new wording has to be made in both
    // places.
    c.machine.plainDepth = "&Profundidad de Corte : A Medida";
    // Matched to the fields of DialogTexts::Line by position. "Punto 1" appears twice on purpose:
    // the first goes to the two-point entry, the second to the point of the angle-and-length
    // entry. The inner braces are the length label in centimetres and in inches, in that order;
    // the switch picks one by the unit in force.
    c.dialogs.line = {"Parámetros de Línea",
                      "2 Puntos",
                      "Punto 1",
                      "Punto 2",
                      "1er Punto + Ángulo, Largo",
                      "Punto 1",
                      "Ángulo(grados)",
                      {"Largo(cm)", "Largo(pulg.)"},
                      "Utilizar Ratón",
                      "Continuar"};
    // Order: window title, point label, mouse box, button. As with the other dialogs, the texts
    // reach the window only if it exists when the switch runs.
    c.dialogs.point = {"Parámetros de Punto", "Punto", "Utilizar Ratón", "Continuar"};
    // The order differs from the line dialog: the mouse box and the button come before the centre,
    // the radius pair and the arc's angle, begin and end. The leading blank of the mouse text is
    // written to the control as it stands.
    c.dialogs.circle = {"Parámetros de Círculo",
                        "3 Puntos",
                        "Punto 1",
                        "Punto 2",
                        "Punto 3",
                        "Punto Central + Radio",
                        " Utilizar Ratón",
                        "Continuar",
                        "Centro",
                        {"Radio(cm)", "Radio(pulg.)"},
                        "Ángulo(grados)",
                        "Inicio",
                        "Fin"};
    // The seventh text labels the check box for a horizontal parabola, the one entry the other
    // dialogs have no counterpart for.
    c.dialogs.parabola = {
        "Parámetros de Parábola", "Punto 1", "Punto 2", "Punto 3", "Utilizar Ratón", "Continuar",
        "Parábola Horizontal"};
    // The second text goes to the single label of the value input dialog. It names no particular
    // value, as the same window takes translations, rotations and scale factors.
    c.dialogs.input = {"Parámetros de Entrada", "Parámetros", "Continuar"};
    // One blank, not two, after F3:SNAP: the line has always read so.
    c.keyLegend = "F1:INFORMACIÓN  F3:SNAP F5:CONSEJO  F7:OPTIONES  F9:REPETIR  ESC:CANCELAR";
    // Fifteen texts in the order of SidePanelTexts, one for each label the switch writes. A list
    // that is one short still compiles and leaves the last label empty; a missing text in the
    // middle shifts all that follow. The snap words from "Más cercano*" to "Cruce*" repeat those
    // of the Snap entries in spanishMenus apart from the & marks, so change the two together.
    c.sidePanel = {"ENTRADA",  "Rotación",    "Traducción",  "CIERRE",      "Más cercano*",
                   "Centro",   "Cuadrícula*", "Punto medio", "Punto final", "Vértice",
                   "Tangente", "Punto",       "Cruce*",      "SELECCIONE",  "DUPLICADO"};
    // The column owns its strings and lists, so nothing in it refers to the local variables above
    // once the function has ended.
    return c;
}
