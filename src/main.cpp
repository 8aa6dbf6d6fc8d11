// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "accueil/choix_elv.h"
#include "common/demarrage.h"
#include "common/demarrage_dossier.h"
#include "common/etat_commun.h"
#include "common/fichier_demande.h"
#include "common/splash.h"
#include "editor/ouvrir_editeur.h"
#include "groups/reinitialisation.h"
#include "platform/attente_ecriture.h"
#include "platform/bureau.h"
#include "platform/clavier.h"
#include "platform/echelle.h"
#include "platform/fichiers.h"
#include "platform/messages.h"
#include "platform/premier_affichage.h"
#include "platform/son.h"
#include "platform/style_echelle.h"
#include "results/resultats_en_attente.h"
#include "results/sauvegarde.h"
#include "results/sauvegarde_commande.h"

#include <QApplication>
#include <QDate>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <chrono>
#include <cstdio>

namespace {

// A word processor has read a document handed to it long before this.
constexpr std::chrono::minutes age_copies(5);

// A backup or a restore asked on the command line: no window, a line on the terminal, an exit code.
int commande_sauvegarde(int argc, char* argv[], const QStringList& arguments)
{
    QCoreApplication app(argc, argv);
    const ChoixDossier choix
        = choisir_dossier(LieuxSysteme::du_systeme(QCoreApplication::applicationDirPath()));
    EtatCommun etat;
    fixer_chemins(etat, choix.dossier.isEmpty() ? choix.disposition.source : choix.dossier, choix.disposition);
    if (choix.dossier.isEmpty() || creer_dossiers(etat) != Demarrage::Ok) {
        std::fprintf(stderr, "%s\n", texte_refus(etat.captions, choix).toLocal8Bit().constData());
        return sauvegarde::SansDossier;
    }
    QString sortie, erreurs;
    const int code = sauvegarde::executer_commande(arguments, etat, &sortie, &erreurs);
    if (!sortie.isEmpty())
        std::fprintf(stdout, "%s\n", sortie.toLocal8Bit().constData());
    if (!erreurs.isEmpty())
        std::fprintf(stderr, "%s\n", erreurs.toLocal8Bit().constData());
    return code;
}

} // namespace

int main(int argc, char* argv[])
{
    {
        QStringList arguments;
        for (int i = 1; i < argc; ++i)
            arguments << QFile::decodeName(argv[i]);
        if (sauvegarde::commande_demandee(arguments))
            return commande_sauvegarde(argc, argv, arguments);
        // The administrator's commands run in a terminal, without a window or a screen.
        if (commande_administrateur(arguments)) {
            QCoreApplication console(argc, argv);
            return executer_commande_administrateur(arguments, QCoreApplication::applicationDirPath());
        }
    }
    bureau::choisir_plateforme();
    QApplication app(argc, argv);
    bureau::nommer_programme();
    // Printed documents of earlier runs, which hold pupils' names, are not left behind.
    fichiers::retirer_copies(age_copies);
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
    // The day's backup, in the background: the start never waits for it. A failure is one line
    // of the start window.
    const sauvegarde::Lieux lieux = sauvegarde::lieux_de(etat);
    const QString texte_echec_sauvegarde = etat.texte_caption(957);
    QThread* fond = QThread::create([lieux, texte_echec_sauvegarde, &app] {
        const sauvegarde::IssueJour issue = sauvegarde::du_jour(lieux, QDate::currentDate());
        if (issue.jour == sauvegarde::Jour::Echec)
            QMetaObject::invokeMethod(&app, [ligne = texte_echec_sauvegarde + QLatin1Char(' ') + issue.erreur] {
                annoncer_au_demarrage(ligne);
            });
    });
    fond->start(QThread::LowPriority);
    // Results an earlier run kept on this computer go to the class folder now, in the background.
    attente::envoi().demander();
    const int code = app.exec();
    fond->wait();
    delete fond;
    fichiers::retirer_copies(age_copies);
    // A last try; what still waits is said, and stays kept for the next start.
    const int restants = attente::envoi().terminer(5000);
    if (restants > 0)
        boite_message(nullptr, etat.texte_caption(595).arg(restants), etat.texte_caption(800), Icone::Information,
            Boutons::Ok);
    return code;
}
