// The French texts: every used slot of UiTextTable under its English slot number, with the
// rows kept in English taken from the English table, and the French column of captions and
// control texts the language switch writes. Texts are UTF-8, as every text of the interface.
#include "i18n/french.h"

#include "app/Mivelta1.h"
#include "i18n/english.h"
#include "i18n/languagecolumn.h"
#include "model/staticinit.h"
#include "render/miveltaattribute.h"

#include <algorithm>
#include <string>

namespace {

// One French text and the number of its place in UiTextTable. The number stands in the row itself,
// so the array can leave slots out without filler rows: slot 62 is followed directly by slot 64.
// Both members are plain types, which lets the whole array be constexpr and be checked by
// ascendingSlots while compiling.
struct FrenchSlot {
    // Used directly as an index into UiTextTable, with no check at run time. It has to be 0 or
    // more, below UiTextSlots, and greater than the slot of the row before; the static_assert
    // below enforces all three.
    int slot;
    // Points to a string literal, which lives as long as the program, so there is nothing to free.
    // Adjacent literals are joined by the compiler: a text split over two source lines needs its
    // blank on one side of the break, as after "extrémité de la " in slot 26. In UTF-8 an accented
    // capital takes two bytes, so "DEUXIÈME" has 8 letters but 9 bytes; do not take a byte length
    // for a letter count.
    const char* text;
};

// Every blank counts: the tip search of the language switch compares texts byte for byte.
constexpr FrenchSlot frenchSlots[] = {
    {0, "CONSEIL : 'cliquer pour placer le PREMIER point de la LIGNE'"},
    {1, "CONSEIL : 'cliquer pour placer l'AUTRE point de la LIGNE'"},
    {2, "CONSEIL : 'cliquer pour placer l'AUTRE point de la LIGNE'"},
    {3, "CONSEIL : 'cliquer pour placer le DEUXIÈME point de l'ARC'"},
    {4, "CONSEIL : 'cliquer pour placer le TROISIÈME point de l'ARC'"},
    {5, "CONSEIL : 'cliquer pour placer le PREMIER point de l'ARC'"},
    {6, "CONSEIL : 'cliquer pour placer l'AUTRE point de la LIGNE'"},
    {7, "CONSEIL : 'cliquer pour placer l'AUTRE point de la LIGNE'"},
    {8, "CONSEIL : 'cliquer pour placer l'AUTRE point de la LIGNE'"},
    {9, "CONSEIL : 'cliquer pour placer le SECOND point qui définira le CERCLE'"},
    {10, "CONSEIL : 'cliquer pour placer le CENTRE du CERCLE'"},
    {11, "CONSEIL : 'cliquer pour placer le PREMIER point de l'ARC'"},
    {12, "CONSEIL : 'cliquer pour placer le TROISIÈME point de l'ARC'"},
    {13, "CONSEIL : 'cliquer pour placer le DEUXIÈME point de l'ARC'"},
    {14, "CONSEIL : 'cliquer pour placer le SECOND point qui définira le CERCLE'"},
    {15, "CONSEIL : 'cliquer pour placer le CENTRE du CERCLE'"},
    {16, "CONSEIL : 'cliquer pour placer le PREMIER point de l'ARC'"},
    {17, "CONSEIL : 'cliquer pour placer le TROISIÈME point de l'ARC'"},
    {18, "CONSEIL : 'cliquer pour placer le DEUXIÈME point de l'ARC'"},
    {19, "CONSEIL : 'cliquer pour placer le SECOND point qui définira le CERCLE'"},
    {20, "CONSEIL : 'cliquer pour placer le CENTRE du CERCLE'"},
    {21, "CONSEIL : 'cliquer pour placer le PREMIER point de l'ARC'"},
    {22, "CONSEIL : 'cliquer pour placer le TROISIÈME point de l'ARC'"},
    {23, "CONSEIL : 'cliquer pour placer le DEUXIÈME point de l'ARC'"},
    {24, "CONSEIL : 'cliquer pour placer le PREMIER point de la PARABOLE'"},
    {25, "CONSEIL : 'cliquer pour placer le PREMIER point de la PARABOLE'"},
    {26, "CONSEIL : 'cliquer sur l'OBJET qui définira la tangente à la PREMIÈRE extrémité de la "
         "PARABOLE'"},
    {27, "CONSEIL : 'cliquer pour placer le TROISIÈME point de la PARABOLE'"},
    {28, "CONSEIL : 'cliquer pour placer le DEUXIÈME point de la PARABOLE'"},
    {29, "CONSEIL : 'cliquer pour placer le PREMIER point de la PARABOLE'"},
    {30, "CONSEIL : 'cliquer pour placer le PREMIER point de la PARABOLE'"},
    {31, "CONSEIL : 'cliquer sur l'OBJET qui définira la tangente à la PREMIÈRE extrémité de la "
         "PARABOLE'"},
    {32, "CONSEIL : 'cliquer pour placer le TROISIÈME point de la PARABOLE'"},
    {33, "CONSEIL : 'cliquer pour placer le DEUXIÈME point de la PARABOLE'"},
    {34, "CONSEIL : 'cliquer pour placer le PREMIER point de la PARABOLE'"},
    {35, "CONSEIL : 'cliquer pour placer le PREMIER point de la PARABOLE'"},
    {36, "CONSEIL : 'cliquer sur l'OBJET qui définira la tangente à la PREMIÈRE extrémité de la "
         "PARABOLE'"},
    {37, "CONSEIL : 'cliquer pour placer le TROISIÈME point de la PARABOLE'"},
    {38, "CONSEIL : 'cliquer pour placer le DEUXIÈME point de la PARABOLE'"},
    {39, "CONSEIL : 'cliquer pour placer le SECOND point qui définira le CERCLE'"},
    {40, "CONSEIL : 'cliquer pour placer le CENTRE du CERCLE'"},
    {41, "CONSEIL : 'Entrer les distances de TRANSLATION x et y dans la fenêtre Entrer des "
         "paramètres'"},
    {42, "CONSEIL : 'cliquer pour placer le point INITIAL de la TRANSLATION de l'OBJET'"},
    {43, "CONSEIL : 'cliquer pour définir la position FINALE des OBJET(S) à FUSIONNER'"},
    {44, "CONSEIL : 'cliquer à l'endroit où COLLER la FENÊTRE'"},
    {45, "CONSEIL : 'cliquer à l'endroit où COLLER l'OBJET'"},
    {46, "CONSEIL : 'cliquer sur l'OBJET à COPIER'"},
    {47, "CONSEIL : 'cliquer sur l'OBJET qui COUPERA la LIGNE'"},
    {48, "CONSEIL : 'cliquer sur l'OBJET qui COUPERA l'ARC'"},
    {49, "CONSEIL : 'cliquer sur l'OBJET qui COUPERA la PARABOLE'"},
    {50, "CONSEIL : 'cliquer sur l'OBJET qui COUPERA la PARABOLE'"},
    {51, "CONSEIL : 'cliquer sur l'OBJET à COUPER'"},
    {52, "CONSEIL : 'Entrer l'angle de rotation en degrés dans la fenêtre Entrer des paramètres "
         "[Sens horaire +] [Sens antihoraire -]'"},
    {53, "CONSEIL : 'cliquer sur la LIGNE pour effectuer la ROTATION de l'OBJET'"},
    {54, "CONSEIL : 'cliquer sur la LIGNE qui servira d'axe au MIROIR de l'OBJET'"},
    {55, "CONSEIL : 'Entrer l'angle de rotation en degrés dans la fenêtre Entrer des paramètres "
         "[Sens horaire +] [Sens antihoraire -]'"},
    {56, "CONSEIL : 'cliquer sur la LIGNE pour effectuer la ROTATION de la FENÊTRE'"},
    {57, "CONSEIL : 'cliquer sur la LIGNE qui servira d'axe au MIROIR de la FENÊTRE'"},
    {58, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE DE ROTATION'"},
    {59, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE DE MIROIR'"},
    {60, "CONSEIL : 'cliquer sur l'OBJET qui effectuera la ROTATION'"},
    {61, "CONSEIL : 'cliquer sur l'OBJET pour effectuer un MIROIR'"},
    {62, "CONSEIL : 'cliquer pour placer le DEUXIÈME point de la PARABOLE'"},
    {64, "CONSEIL : 'cliquer pour placer le TROISIÈME point de la PARABOLE'"},
    {65, "CONSEIL : 'cliquer pour placer le PREMIER point de la PARABOLE'"},
    {66, "CONSEIL : 'cliquer pour placer le SECOND point qui définira la FENÊTRE DE COPIE'"},
    {67, "CONSEIL : 'cliquer pour placer le SECOND point qui définira la FENÊTRE D'EFFACEMENT'"},
    {68, "CONSEIL : 'cliquer pour placer le SECOND point qui définira la FENÊTRE DE MIROIR'"},
    {69, "CONSEIL : 'cliquer pour placer le SECOND point qui définira la FENÊTRE DE ROTATION'"},
    {70, "CONSEIL : 'cliquer pour placer le SECOND point qui définira la FENÊTRE DE MACHINAGE'"},
    {71,
     "CONSEIL : 'cliquer pour placer le SECOND point qui définira la FENÊTRE DE MISE À L'ÉCHELLE'"},
    {72, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE D'EFFACEMENT'"},
    {73, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE DE MACHINAGE'"},
    {74, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE DE MISE À L'ÉCHELLE'"},
    {75, "CONSEIL : 'Entrer les distances de TRANSLATION x et y dans la fenêtre Entrer des "
         "paramètres'"},
    {76, "CONSEIL : 'cliquer pour placer le point INITIAL de la TRANSLATION des OBJET(S)'"},
    {77, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE DE COPIE'"},
    {78, "CONSEIL : 'sélectionner une commande du MENU'"},
    {79, "CONSEIL : 'cliquer pour placer le SECOND point qui définira la FENÊTRE DE ZOOM'"},
    {80, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE DE ZOOM'"},
    {81, "CONSEIL : 'sélectionner une commande du MENU'"},
    {82, "CONSEIL : 'cliquer sur le prochain objet à entrer dans la séquence de MACHINAGE'"},
    {83, "CONSEIL : 'cliquer pour placer le SECOND point qui définira le CERCLE'"},
    {84, "CONSEIL : 'cliquer pour placer le CENTRE du CERCLE'"},
    {85, "CONSEIL : 'cliquer pour placer le PREMIER point de l'ARC'"},
    {86, "CONSEIL : 'cliquer pour placer le TROISIÈME point de l'ARC'"},
    {87, "CONSEIL : 'cliquer pour placer le DEUXIÈME point de l'ARC'"},
    {88, "CONSEIL : 'cliquer pour placer le PREMIER point de la PARABOLE'"},
    {89, "CONSEIL : 'cliquer pour placer le TROISIÈME point de la PARABOLE'"},
    {90, "CONSEIL : 'cliquer pour placer le DEUXIÈME point de la PARABOLE'"},
    {91, "CONSEIL : 'sélectionner une commande du MENU'"},
    {92, "Fichier Corrompu !"},
    {93, "CONSEIL : 'déplacer la souris pour redessiner le contour !'"},
    {94, "CONSEIL : 'cliquer pour placer le PREMIER point de la LIGNE'"},
    {95, "CONSEIL : 'cliquer sur l'OBJET à COPIER'"},
    {96, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE DE COPIE'"},
    {97, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE DE COPIE'"},
    {98, "CONSEIL : 'cliquer sur l'OBJET pour effectuer une ROTATION'"},
    {99, "CONSEIL : 'cliquer sur l'OBJET pour effectuer un MIROIR'"},
    {100, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE DE ROTATION'"},
    {101, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE DE MIROIR'"},
    {102, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE DE ROTATION'"},
    {103, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE DE MIROIR'"},
    {104, "CONSEIL : 'cliquer sur l'OBJET à COUPER'"},
    {105, "CONSEIL : 'cliquer sur l'OBJET à COPIER'"},
    {106, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE DE COPIE'"},
    {107, "CONSEIL : 'cliquer pour placer le CENTRE du CERCLE'"},
    {108, "CONSEIL : 'cliquer pour placer le PREMIER point de l'ARC'"},
    {109, "CONSEIL : 'cliquer pour placer le CENTRE du CERCLE'"},
    {110, "CONSEIL : 'cliquer pour placer le PREMIER point de l'ARC'"},
    {111, "CONSEIL : 'cliquer pour placer le CENTRE du CERCLE'"},
    {112, "CONSEIL : 'cliquer pour placer le PREMIER point de l'ARC'"},
    {113, "CONSEIL : 'cliquer pour placer le PREMIER point de la PARABOLE'"},
    {114, "CONSEIL : 'cliquer pour placer le PREMIER point de la PARABOLE'"},
    {115, "CONSEIL : 'cliquer pour placer le PREMIER point de la PARABOLE'"},
    {116, "CONSEIL : 'cliquer pour placer le PREMIER point de l'ARC'"},
    {117, "CONSEIL : 'cliquer pour placer le PREMIER point de l'ARC'"},
    {118, "CONSEIL : 'cliquer pour placer le CENTRE du CERCLE'"},
    {119, "CONSEIL : 'cliquer pour placer le PREMIER point de la PARABOLE'"},
    {120, "CONSEIL : 'cliquer pour placer le PREMIER point de la PARABOLE'"},
    {121, "CONSEIL : 'sélectionner une commande du MENU'"},
    {122, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE DE MACHINAGE'"},
    {123, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE DE MISE À L'ÉCHELLE'"},
    {124, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE D'EFFACEMENT'"},
    {125, "CONSEIL : 'cliquer sur l'OBJET à EFFACER'"},
    {126, "CONSEIL : 'cliquer sur l'OBJET à EFFACER'"},
    {127, "CONSEIL : 'cliquer sur l'OBJET à COPIER'"},
    {128, "CONSEIL : 'cliquer sur l'OBJET pour effectuer un MIROIR'"},
    {129, "CONSEIL : 'cliquer sur l'OBJET pour effectuer une ROTATION'"},
    {130, "CONSEIL : 'cliquer sur le prochain objet à entrer dans la séquence de MACHINAGE'"},
    {131, "CONSEIL : 'cliquer sur l'OBJET à mettre à l'ÉCHELLE'"},
    {132, "CONSEIL : 'cliquer sur l'OBJET pour effectuer une ROTATION'"},
    {133, "CONSEIL : 'cliquer sur l'OBJET à COUPER'"},
    {134, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE D'EFFACEMENT'"},
    {135, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE DE COPIE'"},
    {136, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE DE MIROIR'"},
    {137, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE DE MACHINAGE'"},
    {138, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE DE MISE À L'ÉCHELLE'"},
    {139, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE DE ROTATION'"},
    {140, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE DE ZOOM'"},
    {141, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE DE COPIE'"},
    {142, "CONSEIL : 'cliquer sur l'OBJET à COPIER'"},
    {143, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE DE MIROIR'"},
    {144, "CONSEIL : 'cliquer sur l'OBJET pour effectuer un MIROIR'"},
    {145, "CONSEIL : 'cliquer sur l'OBJET à COUPER'"},
    {146, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE DE ROTATION'"},
    {147, "CONSEIL : 'cliquer sur l'OBJET pour effectuer une ROTATION'"},
    {148, "CONSEIL : 'cliquer sur le PREMIER objet à MACHINER'"},
    {149, "CONSEIL : 'Entrer les dimensions x et y de l'aire de machinage dans la fenêtre Entrer "
          "des paramètres'"},
    {150, "CONSEIL : 'Entrer les distances de TRANSLATION x et y dans la fenêtre Entrer des "
          "paramètres'"},
    {151, "CONSEIL : 'cliquer pour définir la position INITIALE des objets à FUSIONNER'"},
    {152, "CONSEIL : 'Entrer le diamètre de la mèche'"},
    {153, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE DE MACHINAGE'"},
    {154, "CONSEIL : 'cliquer sur le PREMIER objet à MACHINER'"},
    {155, "CONSEIL : 'Entrer le facteur d'échelle (%) dans la fenêtre Entrer des paramètres "
          "(exemple : entrer 200.0 pour doubler la taille)'"},
    {156, "CONSEIL : 'sélectionner une commande du MENU'"},
    {157, "CONSEIL : 'Entrer les distances de TRANSLATION x et y dans la fenêtre Entrer des "
          "paramètres'"},
    {158, "CONSEIL : 'cliquer sur le point tangent à la PREMIÈRE extrémité de la PARABOLE'"},
    {159, "CONSEIL : 'cliquer pour placer le TROISIÈME point de la PARABOLE'"},
    {160, "CONSEIL : 'cliquer pour définir le PREMIER point de la FENÊTRE DE MISE À L'ÉCHELLE'"},
    {161, "CONSEIL : 'cliquer sur l'OBJET à mettre à l'ÉCHELLE'"},
    {162, "CONSEIL : 'sélectionner une commande du MENU'"},
    {163, "CONSEIL : 'sélectionner une commande du MENU'"},
    {164, "CONSEIL : 'cliquer pour placer l'ORIGINE de la ROTATION'"},
    {165, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE DE ROTATION'"},
    {166, "CONSEIL : 'cliquer sur l'OBJET pour effectuer une ROTATION'"},
    {168, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE DE COPIE'"},
    {169, "CONSEIL : 'cliquer sur l'OBJET à COPIER'"},
    {170, "CONSEIL : 'cliquer sur l'OBJET dont le MACHINAGE est à EFFACER'"},
    {171,
     "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE où MODIFIER les ATTRIBUTS'"},
    {172, "CONSEIL : 'cliquer pour placer le SECOND point qui définira la FENÊTRE où MODIFIER les "
          "ATTRIBUTS'"},
    {173, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE où EFFACER le MACHINAGE'"},
    {174, "CONSEIL : 'cliquer pour placer le SECOND point qui définira la FENÊTRE où EFFACER le "
          "MACHINAGE'"},
    {175, "CONSEIL : 'Aire de machinage à l'extérieur des limites permises ou entrée invalide.'"},
    {176, "CONSEIL : 'Attention!'"},
    {177, "Dimension Réelle"},
    {178, "Ajuster à la Page"},
    {179, "Configurer d'abord l'imprimante dans Fichier->Configuration de l'impression"},
    {180, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE DE ROTATION'"},
    {181, "CONSEIL : 'cliquer sur l'OBJET pour effectuer une ROTATION'"},
    {182, "CONSEIL : 'cliquer pour CRÉER un POINT'"},
    {183, "CONSEIL : 'cliquer sur l'OBJET dont les ATTRIBUTS sont à MODIFIER'"},
    {184, "CONSEIL : 'cliquer pour placer le PREMIER point de la LIGNE'"},
    {185, "CONSEIL : 'aucun objet sélectionné ! Cliquer sur l'OBJET dont les ATTRIBUTS sont à "
          "MODIFIER'"},
    {186, "CONSEIL : 'cliquer pour placer le PREMIER point de l'ARC'"},
    {187, "CONSEIL : 'cliquer pour placer le point CENTRE du CERCLE'"},
    {188, "CONSEIL : 'cliquer sur l'OBJET SUIVANT dont les ATTRIBUTS sont à MODIFIER'"},
    {189, "CONSEIL : 'cliquer sur l'OBJET SUIVANT dont le MACHINAGE est à RETIRER'"},
    {190, "CONSEIL : 'cliquer pour placer le PREMIER point de la PARABOLE'"},
    {191, "CONSEIL : 'Entrer la PROFONDEUR de COUPE'"},
    {192, "Tangente ou points de la parabole invalides."},
    {193, "      Attention !"},
    {194, "Tangente ou points de la parabole invalides."},
    {195, "      Attention !"},
    {196, "Tangente ou points de la parabole invalides."},
    {197, "      Attention !"},
    {198, "Solution : dessiner une parabole verticale, puis lui appliquer une rotation !"},
    {199, "Une parabole horizontale ne peut pas subir de rotation."},
    {200, "Solution : dessiner une parabole verticale, puis lui appliquer une rotation !"},
    {201, "Une parabole qui a déjà subi une rotation ne peut pas en subir une autre."},
    {202, "Points du cercle invalides."},
    {203, "      Attention !"},
    {204, "Points de la parabole invalides."},
    {205, "      Attention !"},
    {206, "Fichier non enregistré."},
    {207, "      Attention !"},
    {208, "Voulez-vous enregistrer le travail en cours? Oui pour Enregistrer, Non pour Effacer, "
          "Annuler pour Continuer."},
    {209, "      Attention !"},
    {210, "Fichier non enregistré."},
    {211, "      Attention !"},
    {212, "Fichier non ouvert."},
    {213, "      Attention !"},
    {214, "Voulez-vous enregistrer le travail en cours? Oui pour Enregistrer, Non pour Quitter "
          "sans sauvegarder, Annuler pour Continuer."},
    {215, "      Attention !"},
    {216, "Fichier non ouvert."},
    {217, "      Attention !"},
    {218, "Fichier non enregistré."},
    {219, "      Attention !"},
    {220, "Voulez-vous enregistrer le travail en cours? Oui pour Enregistrer, Non pour Effacer, "
          "Annuler pour Continuer."},
    {221, "      Attention !"},
    {222, "Fichier non enregistré."},
    {223, "      Attention !"},
    {224, "Voulez-vous enregistrer le travail en cours? Oui pour Enregistrer, Non pour Quitter "
          "sans sauvegarder, Annuler pour Continuer."},
    {225, "      Attention !"},
    {226, "Mivelta : CAO/FAO 2D pour petites défonceuses, fraiseuses et tours à commande "
          "numérique. Dessinez la pièce, définissez la séquence de machinage et exportez le script "
          "de machinage et le G-code pour la machine.\n\nCopyright (C) 2026 les développeurs de "
          "Mivelta."},
    {228, "Facteur d'échelle à l'extérieur des limites permises ou entrée invalide."},
    {229, "      Attention !"},
    {230, "Angle de rotation à l'extérieur des limites permises ou entrée invalide."},
    {231, "      Attention !"},
    {232, "Valeurs de translation à l'extérieur des limites permises ou entrée invalide."},
    {233, "      Attention !"},
    {238, "Diamètre de la mèche à l'extérieur des limites permises ou entrée invalide."},
    {239, "      Attention !"},
    {240, "Profondeur de coupe à l'extérieur des limites permises ou entrée invalide."},
    {241, "      Attention !"},
    {244, "Point à l'extérieur des limites permises ou entrée invalide."},
    {245, "      Attention !"},
    {246, "CONSEIL : 'cliquer pour placer la PREMIÈRE extrémité de la PARABOLE'"},
    {247, "CONSEIL : 'cliquer pour placer la SECONDE extrémité de la PARABOLE'"},
    {248, "Points de la ligne à l'extérieur des limites permises ou entrée invalide."},
    {249, "      Attention!"},
    {250, " Points de la ligne à l'extérieur des limites permises ou entrée invalide."},
    {251, "      Attention !"},
    {252, "Menu | Affichage -> Montrer machinage 'pour voir le parcours de machinage'"},
    {253, "Montrer machinage permet de voir le parcours de machinage !"},
    {254, "Menu | Affichage -> Montrer machinage 'pour voir le parcours de machinage'"},
    {255, "Montrer machinage permet de voir le parcours de machinage !"},
    {256, "Points du cercle à l'extérieur des limites permises ou entrée invalide."},
    {257, "      Attention !"},
    {258, "Points du cercle à l'extérieur des limites permises ou entrée invalide."},
    {259, "      Attention !"},
    {260, "Il est fortement recommandé de choisir l'élément de menu : |Machinage|->|Lisser les "
          "arêtes rugueuses et nettoyer| pour obtenir des pièces bien nettoyées, débarrassées de "
          "toutes les arêtes rugueuses indésirables !"},
    {261, "Fichier cost.txt non trouvé !"},
    {262, "Points de la parabole à l'extérieur des limites permises ou entrée invalide."},
    {263, "      Attention !"},
    {264, "Rejoindre (F3) : ON"},
    {265, "Rejoindre (F3) : OFF"},
    {266, "Rejoindre (F3) : OFF"},
    {267, "MÉTRIQUE [cm]: "},
    {268, "IMPÉRIALE [pouces] : "},
    {269, "Aire de Machinage : 40.0cmx24.1cm"},
    {270, "Aire de Machinage : 60.6cmx40.3cm"},
    {271, "Mèche : 0.3175cm"},
    {326, "Matériau"},
    {327, "Plastique"},
    {328, "Aluminium"},
    {329, "Bois"},
    {330, "Options"},
    {331, "Type"},
    {332, "Sélectionner un type"},
    {333, "Épaisseur"},
    {334, "Sélectionner une épaisseur"},
    {335, "Couleur"},
    {336, "Choisir..."},
    {337, "Terminé"},
    {338, "Réinitialiser"},
    {339, "Bleu foncé"},
    {340, "Bleu"},
    {341, "Rouge"},
    {342, "Bourgogne"},
    {343, "Jaune"},
    {344, "Orange"},
    {345, "Vert"},
    {346, "Beige"},
    {347, "Gris foncé"},
    {348, "Gris"},
    {349, "Noir"},
    {350, "Blanc"},
    {352, "Sélectionner le format du papier"},
    {353, "Sélectionner un format "},
    {355, "Entrer un format de papier personnalisé.         Unités"},
    {357, "Largeur"},
    {358, "Hauteur"},
    {359, "Style d'impression"},
    {361, "Terminé"},
    {362, "Mise en page"},
    {363, "Entrer des chiffres seulement"},
    {364, "Information manquante"},
    {365, "Dimensions réelles:"},
    {366, "Imprimer le dessin selon ses dimensions actuelles "},
    {367, " Si le dessin est à l'extérieur des limites permises, il ne pourra pas être imprimé"},
    {368, "Ajuster aux dimensions de la page:"},
    {369, "Réduire tout l'espace de travail au format du papier"},
    {370, "Pour les petits dessins, l'option Dimensions réelles est recommandée"},
    {371, "Contre-Plaqué"},
    {372, "Matériau plastique : panneau de mousse de PVC rigide"},
    {398, "- Polyvalent"},
    {399, "- Coloré"},
    {400, "- Résistant à la décoloration"},
    {403, "Fichier existant. Oui pour Remplacer, Non pour Quitter sans sauvegarder"},
    {404, "      Attention !"},
    {405, "CONSEIL : 'cliquer sur le PREMIER objet à mettre en SAILLIE'"},
    {406, "CONSEIL : 'cliquer sur le prochain objet à mettre en SAILLIE'"},
    {407, "CONSEIL : 'cliquer pour placer le FOYER de la SAILLIE'"},
    {408, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE DE SAILLIE'"},
    {409, "CONSEIL : 'cliquer pour placer le SECOND point qui définira la FENÊTRE DE SAILLIE'"},
    {410, "CONSEIL : 'cliquer sur l'OBJET à mettre en SAILLIE'"},
    {413, "Le PROJET dépasse 90% de la capacité de mémoire. Veuillez sauvegarder votre travail, et "
          "par la suite commencer un nouveau projet."},
    {414, "Le PROJET dépasse 95% de la capacité de mémoire. Veuillez sauvegarder votre travail "
          "dans les plus brefs délais ! "},
    {415, "Le PROJET dépasse 99% de la capacité de mémoire. Veuillez sauvegarder votre travail "
          "immédiatement !"},
    {416, "Aucune tâche à refaire!"},
    {417, "Grille = 0.05cm"},
    {418, "Grille = 0.1cm"},
    {419, "Grille = 0.25cm"},
    {420, "Grille = 0.5cm"},
    {421, "Grille = 1.0cm"},
    {422, "Grille = 1.25cm"},
    {423, "Grille = 2.5cm"},
    {424, "Grille = 0.02\""},
    {425, "Grille = 0.04\""},
    {426, "Grille = 0.1\""},
    {427, "Grille = 0.2\""},
    {428, "Grille = 0.4\""},
    {429, "Grille = 0.5\""},
    {430, "Grille = 1.0\""},
    {431, "Grille"},
    {432, "Mèche : Personnaliser "},
    {433, "Profondeur de la coupe : Personnaliser "},
    {434, "Diamètre mèche    : "},
    {435, "Profondeur de coupe : "},
    {436, "Type de filet  : "},
    {437, "Machiné"},
    {438, "Objet NON machiné !"},
    {439, "Pente (deg.) = "},
    {440, "Pente P1 (deg.) : "},
    {441, "Pente P3 (deg.) : "},
    {442, "Objet # "},
    {443, "theta = "},
    {444, "Pente i (deg.) : "},
    {445, "Pente f (deg.) : "},
    {446, "Propriétés du Matériel"},
    {447, "Type : "},
    {448, "Épaisseur : "},
    {449, "Couleur : "},
    {450, "Parabole pivotée : unités "},
    {451, "Parabole : unités "},
    {452, "Ligne : unités "},
    {453, "Point : unités "},
    {454, "N/D"},
    {455, "Lettre 8.5\"X 11\""},
    {456, "Cercle : unités "},
    {458, "N/D"},
    {459, "Autre"},
    {460, "Menu | Affichage -> Montrer machinage 'pour voir le parcours de machinage'"},
    {461, "Montrer machinage permet de voir le parcours de machinage !"},
    {462, "Utilisateur : "},
    {463, "Aire de machinage sur mesure"},
    {464, "Diamètre de la mèche : Personnaliser"},
    {465, "Profondeur de &coupe sur mesure"},
    {466, "Coût total :"},
    {474, "Le taraudage est impossible dans le bois !"},
    {476, "N'utiliser qu'un seul diamètre de mèche par fichier de projet."},
    {480, "La profondeur de coupe dépasse la profondeur maximale pour la combinaison "
          "matériau/mèche choisie. La profondeur de coupe a été ramenée à la profondeur maximale "
          "permise pour cette combinaison matériau/mèche !"},
    {481, "Remarque :"},
    {482, "Aluminium 6061-T6 : aluminium d'usage général"},
    {483, "- Résistant"},
    {484, "- Facile à souder"},
    {485, "- Fini mat"},
    {486, "Aluminium 2024-T3 : aluminium de qualité aérospatiale"},
    {487, "- Haute résistance"},
    {488, "- Malléable"},
    {489, "- Fini brillant"},
    {490, "Aluminium 6061-T6"},
    {491, "Aluminium 2024-T3"},
    {492, "Le diamètre de la mèche sélectionnée est trop large pour cette grosseur de filet !"},
    {493, "Automatic routing can take a long time if you have a large number of objects.\nPlease "
          "wait until the command is completed.\n\nMachinage Automatique effacera les machinages "
          "existants. Oui pour continuer, Non pour sortir."},
    {494, "Temps de machinage : "},
    {495, "Objet fusionné au début du machinage. Oui pour le fusionner avant le 1er machinage, Non "
          "pour le fusionner après le dernier machinage."},
    {496, "      Option !"},
    {501, "Fichier config.txt non trouvé !"},
    {502, "2PTS+TANG."},
    {503, "3 POINTS"},
    {504, "Profondeur de Coupe Unique : "},
    {505, "CONSEIL : 'cliquer à l'endroit où placer le PREMIER point de la FENÊTRE DE DÉCALAGE "
          "AUTOMATIQUE'"},
    {506, "CONSEIL : 'cliquer à l'endroit où placer le SECOND point de la FENÊTRE DE DÉCALAGE "
          "AUTOMATIQUE'"},
    {507, "CONSEIL : 'cliquer sur l'un des côtés du PROCHAIN OBJET à DÉCALER AUTOMATIQUEMENT'"},
    {508, "CONSEIL : 'cliquer sur l'un des côtés du PREMIER OBJET à DÉCALER AUTOMATIQUEMENT'"},
    {509,
     "CONSEIL : 'aucun objet sélectionné ! Cliquer près de l'OBJET à DÉCALER AUTOMATIQUEMENT'"},
    {510, "CONSEIL : 'cliquer pour placer le PREMIER point de la FENÊTRE des OBJETS à DÉCALER "
          "AUTOMATIQUEMENT'"},
    {511, "CONSEIL : 'cliquer pour placer le SECOND point qui définira la FENÊTRE des OBJETS à "
          "DÉCALER AUTOMATIQUEMENT'"},
};

// The rows that stay English in French: the export and routing-direction reminders, the DXF
// import and automatic-offset warnings, the deleted-object and integrity warnings, the nothing
// selected and protrusion hints, the semi-automatic routing notes and the report question.
struct SlotRange {
    // First slot of the run. Both ends belong to the run, so {560, 562} stands for the three slots
    // 560, 561 and 562, and a run of one slot would have the same number twice.
    int first;
    // Last slot of the run, itself included, in line with the bounds that EnglishTextTable takes;
    // it can therefore be handed on without adding or taking away 1.
    int last;
};
// No slot here also has a row in frenchSlots. To translate one of these slots, add its French row
// and also cut it out of its range, because FrenchTextTable handles the ranges after the French
// rows and would put the English text back on top. Translating slot 514, for instance, means
// replacing {512, 518} with {512, 513} and {515, 518}, and placing the new row after slot 511 to
// keep the rows ascending.
constexpr SlotRange keptEnglish[] = {{497, 500}, {512, 518}, {533, 540}, {553, 557}, {560, 562}};

// Goes through the French rows once, comparing each slot with the one before it and with the size
// of the table. Being constexpr, it runs inside the static_assert below and costs nothing when the
// program starts. Gaps are accepted, so a row deleted by mistake is not noticed here; only a
// repeated, misplaced or too large number is.
constexpr bool ascendingSlots() {
    // Starting one below the first valid index lets slot 0 pass, since 0 <= -1 is false, while a
    // first slot of -1 or less fails. As each later slot must be greater than its predecessor,
    // this one start value rules out negative indexes for the whole array.
    int previous = -1;
    for (const FrenchSlot& entry : frenchSlots) {
        // The <= catches a duplicate as well as a step backwards: a second row for slot 62 would
        // give 62 <= 62 and fail. Without that, the later of two rows would silently win when the
        // table is filled. The second test uses >= because the last valid index is UiTextSlots -
        // 1.
        if (entry.slot <= previous || entry.slot >= UiTextSlots) {
            return false;
        }
        // Remembers the slot just accepted, so the next row is measured against its direct
        // neighbour; for the row of slot 64 this holds 62, and 64 passes in spite of the gap.
        previous = entry.slot;
    }
    return true;
}
// Stops the build when a row is wrong, so the unchecked write in FrenchTextTable cannot run past
// the table on account of a French row. It covers frenchSlots only: the numbers in keptEnglish and
// AboutTitleSlot are not tested by it and need care when they are edited.
static_assert(ascendingSlots(), "French slots must ascend within the table");

} // namespace

// Fills the slots from firstslot to lastslot, both included, in three steps: the French rows, the
// runs kept in English, and the title of the About box. The steps touch different slots, so their
// order does not change the result. A slot that belongs to none of them, such as 63 or 167, keeps
// whatever it held before. If firstslot is greater than lastslot, none of the three conditions can
// hold and nothing is written.
void FrenchTextTable(int firstslot, int lastslot) {
    // All rows are visited whatever the bounds are, so a call for the single slot 100 still
    // compares every row and writes one. The ascending order is not used to stop early; it matters
    // for ruling out duplicates and bad indexes.
    for (const FrenchSlot& entry : frenchSlots) {
        if (entry.slot >= firstslot && entry.slot <= lastslot) {
            // The index needs no test here because ascendingSlots has already proved at compile
            // time that every French slot lies inside the table. The bounds passed by the caller
            // only select rows and are not used as indexes themselves, so a lastslot beyond the
            // table does no harm in this loop.
            miveltaattribute.UiTextTable[entry.slot] = entry.text;
        }
    }
    // These slots are written again even though their text is the same as in English. After a
    // switch from another language they may hold that language's words, and skipping them would
    // leave those words standing in the French interface. Taking them from EnglishTextTable also
    // means that a correction to the English text reaches French without a second copy to
    // maintain.
    for (const SlotRange& range : keptEnglish) {
        // Cuts the run down to the part the caller asked for, taking the larger of the two starts
        // and, on the next line, the smaller of the two ends. With the bounds 515 and 535, the run
        // {512, 518} becomes 515 to 518 and {533, 540} becomes 533 to 535.
        const int first = std::max(firstslot, range.first);
        const int last = std::min(lastslot, range.last);
        // When a run lies wholly outside the requested slots, the cut turns it inside out: with
        // the bounds 515 and 535, the run {497, 500} gives 515 and 500, and {553, 557} gives 553
        // and 535. Such a pair has to be dropped here, so that EnglishTextTable is not called with
        // its bounds reversed. Equal values are let through, since they mean one slot.
        if (first <= last) {
            // Passes the cut bounds and not the caller's own. With the latter, EnglishTextTable
            // would write all used slots of the request in English and so undo the French texts
            // set by the loop above.
            EnglishTextTable(first, last);
        }
    }
    // The About box's title: the version and the program's name after the language's word.
    if (firstslot <= AboutTitleSlot && AboutTitleSlot <= lastslot) {
        miveltaattribute.UiTextTable[AboutTitleSlot] = "Version : " + VersionAndTitle();
    }
}

namespace {

// Pairs each menu item with its French caption. The item is named by a pointer to a member of the
// form class, so the list can be built without a form at hand, and a renamed or removed menu item
// shows up as a compile error here. An item left out of all the lists gets no French caption from
// them and could keep the words of the language shown before.
MenuCaptions frenchMenus() {
    // In a Windows menu caption the & underlines the letter after it and makes that letter the
    // access key, so "Im&primer" answers to P; keep it when rewording. Go by the caption and not
    // by the member name when looking for an item: Save2 is the plain "&Enregistrer" while Save1
    // is "Enregistrer &sous", Spine1 carries the parabola, and x151 reads "x 2.0".
    return {
        {&TForm_Mivelta::File1, "&Fichier"},
        {&TForm_Mivelta::Open1, "&Ouvrir"},
        {&TForm_Mivelta::New1, "&Nouveau"},
        {&TForm_Mivelta::Import1, "&Importer .DXF"},
        {&TForm_Mivelta::Save2, "&Enregistrer"},
        {&TForm_Mivelta::Save1, "Enregistrer &sous"},
        {&TForm_Mivelta::Merge1, "&Fusionner"},
        {&TForm_Mivelta::PrintSetup1, "Configuration de l'impression"},
        {&TForm_Mivelta::Print1, "Im&primer"},
        {&TForm_Mivelta::Exit1, "&Quitter"},
        {&TForm_Mivelta::Options1, "&Option"},
        {&TForm_Mivelta::Grid1, "Grille"},
        {&TForm_Mivelta::GridIncrease, "Agrandir la grille"},
        {&TForm_Mivelta::GrigSmaller, "Réduire la grille"},
        {&TForm_Mivelta::Snap1, "Rejoindre"},
        {&TForm_Mivelta::Nearest1, "&Proche*"},
        {&TForm_Mivelta::Center1, "Centre"},
        {&TForm_Mivelta::Grid2, "Grille*"},
        {&TForm_Mivelta::MidPoint1, "Milieu"},
        {&TForm_Mivelta::EndPoint1, "Extrémité"},
        {&TForm_Mivelta::Vertex1, "Sommet "},
        {&TForm_Mivelta::Tangent1, "Tangente"},
        {&TForm_Mivelta::Point2, "Point"},
        {&TForm_Mivelta::Intersection1, "Intersection*"},
        {&TForm_Mivelta::Duplicate1, "&Dédoubler"},
        {&TForm_Mivelta::InputRotation1, "&Entrer la rotation"},
        {&TForm_Mivelta::InputTranslation1, "Entrer la &translation"},
        {&TForm_Mivelta::Tangent2pts1, "2 points + ta&ngente"},
        {&TForm_Mivelta::Draw1, "&Dessiner"},
        {&TForm_Mivelta::Line1, "&Ligne"},
        {&TForm_Mivelta::Arc1, "&Cercle, arc"},
        {&TForm_Mivelta::Spine1, "P&arabole"},
        {&TForm_Mivelta::Point1, "&Point"},
        {&TForm_Mivelta::Edit11, "&Modifier"},
        {&TForm_Mivelta::Copy1, "&Copier -> Coller (dédoubler=ON) | Déplacer (dédoubler=OFF)"},
        {&TForm_Mivelta::Rotate1, "&Rotation"},
        {&TForm_Mivelta::Mirror1, "&Miroir"},
        {&TForm_Mivelta::Break1, "C&ouper"},
        {&TForm_Mivelta::Scale1, "&Échelle"},
        {&TForm_Mivelta::Protrusion1, "&Saillie"},
        {&TForm_Mivelta::Attributes1, "A&ttributs"},
        {&TForm_Mivelta::Undo2, "&Annuler"},
        {&TForm_Mivelta::Redo1, "Ré&péter : F9 [Rotation, Copier->Coller | Déplacer, Saillie]"},
        {&TForm_Mivelta::AutomaticContourOffseting1, "Décalage Automatique de Contour"},
        {&TForm_Mivelta::Select1, "&Sélectionner"},
        {&TForm_Mivelta::Segment1, "&Segment"},
        {&TForm_Mivelta::Window1, "&Fenêtre"},
        {&TForm_Mivelta::Zoom1, "&Zoom"},
        {&TForm_Mivelta::x151, "&x 2.0"},
        {&TForm_Mivelta::Window2, "&Fenêtre"},
        {&TForm_Mivelta::Unzoom1, "Arrière"},
        {&TForm_Mivelta::Reset1, "&Réinitialiser"},
        {&TForm_Mivelta::Erase1, "&Effacer"},
        {&TForm_Mivelta::Segment2, "&Objet(s)"},
        {&TForm_Mivelta::Routs1, "&Machinage(s)"},
        {&TForm_Mivelta::Units1, "&Unités"},
        {&TForm_Mivelta::Metric1, "&Métriques"},
        {&TForm_Mivelta::Imperial1, "&Impériales"},
        {&TForm_Mivelta::View1, "&Affichage"},
        {&TForm_Mivelta::InfoF11, "&Info         : F1"},
        {&TForm_Mivelta::Tip1, "&Dialog   : F5"},
        // "&Options  : F7" is French as it stands; written all the same, so that no other
        // language's caption stays behind after a switch from it.
        {&TForm_Mivelta::PropertiesF71, "&Options  : F7"},
        {&TForm_Mivelta::RoutElements1, "&Montrer machinage"},
        {&TForm_Mivelta::Refresh2, "&Rafraîchir"},
        {&TForm_Mivelta::Machine1, "&Machinage"},
        {&TForm_Mivelta::MaterialSelection1, "Choix du matériau"},
        {&TForm_Mivelta::ThreadHole1, "Taraudage"},
        {&TForm_Mivelta::none1, "aucun"},
    };
}

// Held apart from frenchMenus because the column stores the tap caption between the two lists. The
// Export1 caption here is the one for milling; its counterpart for the lathe is the separate
// latheExport text in FrenchColumn, so a change of wording such as the '.rs' or '.nc' part has to
// be made in both places.
MenuCaptions frenchMenusBeforeExport() {
    return {
        {&TForm_Mivelta::SmoothEdges1, "&Lisser les arêtes rugueuses et nettoyer"},
        {&TForm_Mivelta::Rout1, "&Machinage automatique"},
        {&TForm_Mivelta::RoutSemiAutomatic1, "Machinage semi-au&tomatique"},
        {&TForm_Mivelta::Export1, "&Exporter '.rs' et G-Code '.nc' pour CNC Fraisage"},
    };
}

// The items that follow the export captions in the column. The three language items are written in
// their own languages, "&English", "&Français" and "&Español", and must not be translated: a user
// who cannot read French has to recognise the way out of it in this menu.
MenuCaptions frenchMenusAfterExport() {
    return {
        {&TForm_Mivelta::ExportDXF1, "Exporter .DXF"},
        {&TForm_Mivelta::Transmit1, "&Communiquer"},
        {&TForm_Mivelta::ComputeCost1, "&Calculer coût"},
        {&TForm_Mivelta::Language1, "&Langue"},
        {&TForm_Mivelta::English1, "&English"},
        {&TForm_Mivelta::French1, "&Français"},
        {&TForm_Mivelta::Spanish1, "&Español"},
        {&TForm_Mivelta::Help1, "&Aide"},
        {&TForm_Mivelta::HelpTopics1, "&Rubriques d'aide"},
        {&TForm_Mivelta::About1, "À &propos de Mivelta"},
    };
}

} // namespace

// Builds a complete column by value at each call. It changes neither the form nor UiTextTable; it
// only gathers the texts and the function that fills the table. One caption, the imperial custom
// drill, is made from the shared word diameterlabel as it stands at that moment. The word must
// therefore be set before the call, and a column that was built earlier does not follow a later
// change to it.
LanguageColumn FrenchColumn() {
    // A std::string and not a bare literal, because + cannot join two literals. In "&Profondeur de
    // coupe : 0.157" + inch it is this operand that makes the expression valid; with a const char*
    // here that line would not compile.
    const std::string inch = "\"";
    // Start of the drill captions; the blank after the colon belongs to it, so that adding
    // "0.3175cm" gives "Diamètre Mèche : 0.3175cm". Slot 271 of the table has its own wording,
    // "Mèche : 0.3175cm", and is not built from this string.
    const std::string drill = "Diamètre Mèche : ";
    // Start of the work-area captions. The finished captions are separate from the similar texts
    // in the table: the metric one reads "40.0cm x 24.1cm" with blanks around the x, whereas slot
    // 269 reads "40.0cmx24.1cm". Changing one does not change the other, and a byte-for-byte
    // comparison would treat them as different.
    const std::string work = "Aire de Machinage : ";
    LanguageColumn c;
    c.index = 1;
    // Stores the function without calling it, so building the column leaves the table as it is
    // until someone calls through this field. A function pointer carries no default arguments, so
    // such a call has to give both the first and the last slot.
    c.fillTable = FrenchTextTable;
    // The snap box shows its text alone, at the width the English switch gives it.
    c.snapPadding = "";
    c.snapWidth = 216;
    // The captions are divided over menus, menusBeforeExport and menusAfterExport, with tap and
    // latheExport as single texts between them. Those two are plain strings with no member pointer
    // beside them here, so the code that uses the column has to know which items they belong to. A
    // new caption that is tied to one menu item goes into one of the three lists.
    c.menus = frenchMenus();
    c.tap = "Vis #";
    c.menusBeforeExport = frenchMenusBeforeExport();
    // Same wording as the milling caption of Export1 except for the last word, but with another
    // access key: X here, from "E&xporter", and E there, from "&Exporter". Keep the two apart when
    // editing, or both exports would ask for the same letter.
    c.latheExport = "E&xporter '.rs' et G-Code '.nc' pour CNC Tour";
    c.menusAfterExport = frenchMenusAfterExport();
    // The custom depth and the imperial custom drill keep their English words.
    c.machine.metric = {
        work + "40.0cm x 24.1cm", work + "60.6cm x 40.3cm",        drill + "0.3175cm",
        drill + "0.4763cm",       "&Profondeur de coupe : 0.40cm", "Utilisateur : ",
        drill + "Utilisateur ",   "Depth of Cut : Custom "};
    // Holds the same eight captions in the same order as the metric list above: two work areas,
    // two drills, the depth, then the custom area, drill and depth. The values are the same sizes
    // in inches: 15 3/4 x 2.54 = 40.005, shown as 40.0cm; 23 7/8 gives 60.64, shown as 60.6cm; 1/8
    // gives exactly 0.3175cm; 3/16 gives 0.47625, shown as 0.4763cm; and 0.157 gives 0.399, shown
    // as 0.40cm. A size changed in one list has to be converted and changed at the same place in
    // the other.
    c.machine.imperial = {work + "15 3/4" + inch + "x9 1/2" + inch,
                          work + "23 7/8" + inch + "x15 7/8" + inch,
                          drill + "1/8" + inch,
                          drill + "3/16" + inch,
                          "&Profondeur de coupe : 0.157" + inch,
                          "Utilisateur : ",
                          diameterlabel + " : Custom ",
                          "Depth of Cut : Custom "};
    // The plain captions name the custom choices without a value or unit, so one text serves both
    // metric and imperial. This one has the same words as slot 463, yet it is a copy of its own
    // and must be edited along with that slot if the two are to stay alike.
    c.machine.plainWork = "Aire de machinage sur mesure";
    c.machine.plainDrill = "Mèche sur mesure";
    // Ends in a blank, which slot 465 with the same words does not have. The two are thus
    // different texts for any exact comparison, and neither can simply stand in for the other.
    c.machine.plainDepth = "Profondeur de &coupe sur mesure ";
    // The texts are matched to the dialog by position alone. Since nearly all are strings,
    // swapping two of them still compiles and merely puts the wrong words on a control, and
    // dropping one moves those after it up a place. "Point 1" appears twice on purpose: once under
    // "2 points" and once under the first point with angle and length. The inner braces hold one
    // label in two units, centimetres first and inches second.
    c.dialogs.line = {"Paramètres de la ligne",
                      "2 points",
                      "Point 1",
                      "Point 2",
                      "1er point + angle, longueur",
                      "Point 1",
                      "Angle(degrés)",
                      {"Longueur (cm)", "Longueur (in)"},
                      "Utiliser la souris",
                      "Continuer"};
    // Has no pair of unit labels, as none of its texts names a unit. The mouse text ends in a
    // blank here, unlike the same words in the line, circle and parabola dialogs, so it is not
    // byte for byte the same text.
    c.dialogs.point = {"Paramètres du point", "Point", "Utiliser la souris ", "Continuer"};
    // The order differs from that of the line dialog: the mouse and continue texts come seventh
    // and eighth, ahead of the labels for centre, radius and angles, and are not the last two.
    // Copying the line's order here would label the wrong controls. The radius is again a pair,
    // centimetres before inches, and "Début" and "Fin" follow "Angle(degrés)" as its two ends.
    c.dialogs.circle = {"Paramètres du cercle",
                        "3 points",
                        "Point 1",
                        "Point 2",
                        "Point 3",
                        "Centre + rayon",
                        "Utiliser la souris",
                        "Continuer",
                        "Centre",
                        {"Rayon (cm)", "Rayon (in)"},
                        "Angle(degrés)",
                        "Début",
                        "Fin"};
    // Three points, then the mouse and continue texts, and the option for a horizontal parabola in
    // last place. As with the circle, the continue text is not the end of the list, so a text
    // appended after the last one would not take its position.
    c.dialogs.parabola = {"Paramètres de la parabole",
                          "Point 1",
                          "Point 2",
                          "Point 3",
                          "Utiliser la souris",
                          "Continuer",
                          "Parabole horizontale"};
    // The first text, "Entrer des paramètres", is also the window name that the tips send the user
    // to, in slots 41, 52, 55, 75, 149, 150, 155 and 157. If it is reworded, those tips have to be
    // reworded with it, or they will point to a window that carries another name.
    c.dialogs.input = {"Entrer des paramètres", "Paramètres", "Continuer"};
    // Repeats keys that other French texts also name: F1, F5, F7 and F9 stand in the captions of
    // InfoF11, Tip1, PropertiesF71 and Redo1, and F3 in slots 264 to 266. Nothing ties these texts
    // together, so a key that is reassigned has to be corrected in each of them by hand.
    c.keyLegend = "F1:INFO F3:REJOINDRE F5:CONSEIL F7:OPTIONS F9:RÉPÉTER ESC:ANNULER";
    // Fifteen labels matched by position, with the four group headings in capitals among them. The
    // nine snap names run in the same order as the snap items in frenchMenus, from Nearest1 to
    // Intersection1, and carry the same stars on "Proche*", "Grille*" and "Intersection*". They
    // are written without & and "Sommet" without its closing blank, so they are separate texts and
    // cannot be taken over from the menu list unchanged.
    c.sidePanel = {"ENTRER",   "Rotation", "Translation",   "REJOINDRE",    "Proche*",
                   "Centre",   "Grille*",  "Milieu",        "Extrémité",    "Sommet",
                   "Tangente", "Point",    "Intersection*", "SÉLECTIONNER", "DÉDOUBLER"};
    return c;
}
