#include "common/demarrage.h"
#include "common/demarrage_dossier.h"
#include "common/etat_commun.h"
#include "groups/choix_elv.h"
#include "groups/reinitialisation.h"
#include "lancement/lancement.h"
#include "platform/attente_ecriture.h"
#include "platform/clavier.h"
#include "platform/echelle.h"
#include "platform/messages.h"
#include "platform/premier_affichage.h"
#include "platform/son.h"
#include "platform/style_echelle.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[])
{
    {
        // The administrator's commands run in a terminal, without a window or a screen.
        QStringList arguments;
        for (int i = 1; i < argc; ++i)
            arguments << QFile::decodeName(argv[i]);
        if (commande_administrateur(arguments)) {
            QCoreApplication console(argc, argv);
            return executer_commande_administrateur(arguments, QCoreApplication::applicationDirPath());
        }
    }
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
    // Every window, message boxes included, shows where the keys act.
    installer_accessibilite();

    // What the toolkit left of the arguments (it takes its own options out of argv).
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    const QString fichier = fichier_demande(arguments, QDir::currentPath());

    // An installed program runs from the class folder, a portable one from its own folder.
    const ChoixDossier choix
        = choisir_dossier(LieuxSysteme::du_systeme(QCoreApplication::applicationDirPath()));

    EtatCommun etat;
    if (choix.dossier.isEmpty()) {
        // No class folder can serve: said in the installed captions' words, then the end.
        fixer_chemins(etat, choix.disposition.source, choix.disposition);
        boite_message(
            nullptr, texte_refus(etat.captions, choix), etat.texte_caption(800), Icone::Erreur, Boutons::Ok);
        return 1;
    }
    if (!choix.refus.isEmpty() || !choix.groupes_anciens.isEmpty() || !choix.refusees.isEmpty()) {
        // Said before anything else: the start may still fail in the folder used.
        fixer_chemins(etat, choix.dossier, choix.disposition);
        QStringList lignes { texte_refus(etat.captions, choix), texte_groupes_ramenes(etat.captions, choix),
            texte_entrees_refusees(etat.captions, choix.refusees) };
        lignes.removeAll(QString());
        boite_message(nullptr, lignes.join(QStringLiteral("\n\n")), etat.texte_caption(800),
            Icone::Exclamation, Boutons::Ok);
    }
    // A write that waits for a shared file says so in the window, which keeps painting.
    installer_attente_ecriture([&etat] { return etat.texte_caption(882); });
    Choix_elv fenetre(etat);
    // The start window and the sound stack wait until the main window is on the screen.
    new PremierAffichage(&fenetre, [&fenetre, &etat, fichier]() {
        if (quitter_apres_premier_affichage())
            quitter_pour_le_banc();
        son::preparer();
        // Opening a file goes straight to the teacher's question, without the start window.
        if (fichier.isEmpty())
            fenetre.montrer_splash();
        else
            ouvrir_dans_editeur(etat, &fenetre, fichier);
    });
    if (!fenetre.demarrer(choix.dossier, choix.disposition))
        return 1;
    return app.exec();
}
