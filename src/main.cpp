#include "common/etat_commun.h"
#include "groups/choix_elv.h"
#include "platform/echelle.h"
#include "platform/premier_affichage.h"
#include "platform/son.h"
#include "platform/style_echelle.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The system's own buttons (Oui, Non, Annuler) in French.
    QTranslator traduction;
    if (traduction.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&traduction);
    echelle::initialiser_ecran_principal();
    // Buttons, indicators, arrows and message boxes follow the layout's scale too.
    echelle::installer_style();
    QApplication::setFont(echelle::police(QStringLiteral("MS Sans Serif"), 8.25));

    EtatCommun etat;
    Choix_elv fenetre(etat);
    // The start window and the sound stack wait until the main window is on the screen.
    new PremierAffichage(&fenetre, [&fenetre]() {
        if (quitter_apres_premier_affichage())
            quitter_pour_le_banc();
        son::preparer();
        fenetre.montrer_splash();
    });
    if (!fenetre.demarrer(QCoreApplication::applicationDirPath()))
        return 1;
    return app.exec();
}
