// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// One account of a class at work on a class folder, for tst_comptes.sh: it starts as the
// installed program does (class folder chosen, filled, its folders made), then does one of the
// writes a class makes. Prints the failure's text and returns non-zero when a step fails.
//   aide_comptes CLASSE DONNEES nom NUMERO NOM        a pupil's name typed in group 00
//   aide_comptes CLASSE DONNEES resultat FICHIER LIGNE a result appended, and to the print log
//   aide_comptes CLASSE DONNEES effacer FICHIER LIGNE  that result line deleted by the teacher
//   aide_comptes CLASSE DONNEES supprimer NUMERO       the results of a pupil of group 00 deleted
//   aide_comptes CLASSE DONNEES demarrer               the start alone
// The entries of the class folder that the start set aside or refused are printed, one a line.
#include "common/demarrage.h"
#include "common/demarrage_dossier.h"
#include "common/etat_commun.h"
#include "groups/groupe.h"
#include "results/fichier_resultats.h"
#include "results/journal.h"
#include "results/ligne_resultat.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    QTextStream sortie(stderr);
    if (a.size() < 4) {
        sortie << "usage: aide_comptes CLASSE DONNEES nom|resultat|effacer|supprimer|demarrer [ARG [ARG]]\n";
        return 2;
    }
    LieuxSysteme lieux;
    lieux.dossier_programme = a[2] + QStringLiteral("/programme"); // no data of its own: installed
    lieux.donnees_installees = a[2];
    lieux.variable = a[1];
    const ChoixDossier choix = choisir_dossier(lieux);
    EtatCommun etat;
    if (choix.dossier.isEmpty()) {
        fixer_chemins(etat, choix.disposition.source, choix.disposition);
        sortie << texte_refus(etat.captions, choix) << '\n';
        return 3;
    }
    fixer_chemins(etat, choix.dossier, choix.disposition);
    for (const QString& refusee : choix.refusees)
        QTextStream(stdout) << refusee << '\n';
    if (creer_dossiers(etat) != Demarrage::Ok) {
        sortie << "folders\n";
        return 4;
    }
    const QString commande = a[3];
    QString erreur;
    bool ok = false;
    if (commande == QStringLiteral("nom")) {
        if (repertoire_groupes(etat.chemin_groupes).isEmpty()) {
            const ResultatCreation r = creer_classe(etat.chemin_groupes, { QStringLiteral("Léa") });
            if (r.erreur != ErreurCreation::Aucune) {
                sortie << r.detail << '\n';
                return 1;
            }
        }
        ok = ecrire_eleve(
            etat.chemin_groupes + nom_fichier_groupe(0), a.value(4).toInt(), a.value(5), QString(), &erreur);
    } else if (commande == QStringLiteral("resultat")) {
        etat.option_impression = 1;
        etat.nom_classe = QStringLiteral("Classe 01");
        ok = ajouter_resultat(etat.chemin_bilan + a.value(4), a.value(5), &erreur)
            && noter_bilan(etat, QStringLiteral("Noah"), a.value(5), &erreur);
    } else if (commande == QStringLiteral("demarrer")) {
        ok = true;
    } else if (commande == QStringLiteral("supprimer")) {
        ok = supprimer_fichiers(
            etat.chemin_bilan, fichiers_resultats_eleve(etat.chemin_bilan, 0, a.value(4).toInt()), &erreur);
    } else if (commande == QStringLiteral("effacer")) {
        ok = effacer_lignes_resultats(etat.chemin_bilan + a.value(4), { a.value(5).toLatin1() }, &erreur);
    }
    if (!ok)
        sortie << commande << ": " << erreur << '\n';
    return ok ? 0 : 1;
}
