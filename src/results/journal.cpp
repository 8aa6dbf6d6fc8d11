// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "journal.h"

#include "common/c_fic.h"
#include "common/etat_commun.h"
#include "common/global.h"
#include "platform/fichiers.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

const QString nom_journal = QStringLiteral("BILAN.RTF");
// Each printed document has its own name, never another's in other capitals: a copy written
// into a file found without regard to case must be the one handed to the word processor.
const QString nom_sortie = QStringLiteral("ZUMI_bilan.rtf");
// Windows-1252 0x97 once encoded.
constexpr QChar tiret_long(0x2014);

QString debut_entree(const EtatCommun& etat)
{
    return QStringLiteral("\\viewkind4\\uc1\\pard\\f0\\fs24 ZUMI : ") + etat.texte_caption(800)
        + QStringLiteral(" - ") + proteger_rtf(etat.nom_classe) + QStringLiteral(" - ");
}

const QString par = QStringLiteral("\\par");

bool ajouter(const EtatCommun& etat, const QStringList& lignes, QString* erreur)
{
    // An empty file (left by a failed first write) gets its header too, decided under the lock
    // from what the file really holds.
    // Named as it is usually spelled: the append looks another spelling up only when needed.
    return ajouter_lignes(chemin_ajout_journal(etat), lignes, erreur, { entete_journal() });
}

} // namespace

QString chemin_ajout_journal(const EtatCommun& etat)
{
    return fichiers::joindre(etat.chemin_bilan, nom_journal);
}

QString chemin_journal(const EtatCommun& etat)
{
    return fichiers::chercher(etat.chemin_bilan, nom_journal);
}

QString chemin_sortie()
{
    const QString dossier = fichiers::dossier_prive();
    return dossier.isEmpty() ? QString() : fichiers::chercher(dossier, nom_sortie);
}

bool journal_existe(const EtatCommun& etat)
{
    return fichier_existe(chemin_journal(etat));
}

QString entete_journal()
{
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl"
                          "{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}"
                          "{\\f1\\fmodern\\fprq1\\fcharset0 Courier New;}"
                          "{\\f2\\fnil\\fcharset0 Times New Roman;}}"
                          "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}");
}

QStringList entree_bilan(const EtatCommun& etat, const QString& nom, const QString& ligne)
{
    const QString sure = proteger_rtf(ligne);
    return { debut_entree(etat) + sure.left(8) + QStringLiteral(" - \\b ") + proteger_rtf(nom)
            + QStringLiteral(" \\b0") + par,
        QStringLiteral("\\pard\\par\\f1\\fs18 ") + etat.texte_caption(830).mid(9) + par, sure.mid(9) + par,
        QString(80, tiret_long) + par };
}

QStringList bloc_resultats(const EtatCommun& etat, const QStringList& lignes)
{
    const QString libelle = etat.texte_caption(830);
    QStringList bloc { debut_entree(etat) + QStringLiteral("\\b ") + proteger_rtf(etat.nom_eleve)
            + QStringLiteral("\\b0") + par,
        QStringLiteral("\\pard\\par\\f1\\fs18") + libelle + par,
        QString(libelle.size(), QLatin1Char('-')) + par };
    for (const QString& l : lignes)
        bloc << proteger_rtf(l) + par;
    bloc << QString(libelle.size(), tiret_long) + par;
    return bloc;
}

bool noter_bilan(const EtatCommun& etat, const QString& nom, const QString& ligne, QString* erreur)
{
    if (etat.option_impression == 0)
        return true;
    return ajouter(etat, entree_bilan(etat, nom, ligne), erreur);
}

namespace {

// A results line as the log writes it, the column after its date left out: an exercise's entry
// puts the date and the rest on two lines.
QString cle_ligne(const QString& nom, const QString& ligne_protegee)
{
    return nom.toLower() + QLatin1Char('\n') + ligne_protegee.left(8) + QLatin1Char('\n') + ligne_protegee.mid(9);
}

QString sans_par(QString ligne)
{
    if (ligne.endsWith(par))
        ligne.chop(par.size());
    return ligne;
}

} // namespace

QStringList lignes_absentes(const QStringList& journal, const QString& nom, const QStringList& lignes)
{
    // How many times the log holds each line of each pupil, from both kinds of entries.
    QHash<QString, int> tenues;
    const QString gras = QStringLiteral("\\b ");
    const QString fin_gras = QStringLiteral("\\b0");
    const QString tableau_entree = QStringLiteral("\\pard\\par\\f1\\fs18 ");
    const QString tableau_bloc = QStringLiteral("\\pard\\par\\f1\\fs18");
    const QChar tiret(tiret_long);
    for (qsizetype i = 0; i < journal.size(); ++i) {
        const QString& tete = journal[i];
        if (!tete.startsWith(QLatin1String("\\viewkind4")))
            continue;
        const qsizetype b = tete.lastIndexOf(gras);
        const qsizetype f = tete.indexOf(fin_gras, b + 1);
        if (b < 0 || f < 0 || i + 1 >= journal.size())
            continue;
        const QString eleve = tete.mid(b + gras.size(), f - b - gras.size()).trimmed();
        const QString& suite = journal[i + 1];
        if (suite.startsWith(tableau_entree)) {
            // One exercise: its date in the heading, the rest two lines below.
            if (i + 2 < journal.size() && b >= 11)
                ++tenues[cle_ligne(eleve, tete.mid(b - 11, 8) + QLatin1Char('|') + sans_par(journal[i + 2]))];
        } else if (suite.startsWith(tableau_bloc)) {
            // Selected lines, after the headings and their underline, up to the closing rule.
            for (qsizetype k = i + 3; k < journal.size() && !journal[k].startsWith(tiret)
                 && !journal[k].startsWith(QLatin1String("\\viewkind4"));
                 ++k)
                ++tenues[cle_ligne(eleve, sans_par(journal[k]))];
        }
    }
    const QString eleve = proteger_rtf(nom).trimmed();
    QStringList absentes;
    for (const QString& l : lignes) {
        int& n = tenues[cle_ligne(eleve, proteger_rtf(l))];
        if (n > 0)
            --n;
        else
            absentes << l;
    }
    return absentes;
}

bool ajouter_bloc_resultats(const EtatCommun& etat, const QStringList& lignes, QString* erreur, qsizetype* ajoutees)
{
    const std::optional<QStringList> journal = lire_lignes(chemin_journal(etat));
    const QStringList nouvelles = lignes_absentes(journal.value_or(QStringList()), etat.nom_eleve, lignes);
    if (ajoutees)
        *ajoutees = 0;
    if (nouvelles.isEmpty())
        return true;
    if (!ajouter(etat, bloc_resultats(etat, nouvelles), erreur))
        return false;
    if (ajoutees)
        *ajoutees = nouvelles.size();
    return true;
}

bool sortir_bilan(const EtatCommun& etat, QString* erreur)
{
    QFile journal(chemin_journal(etat));
    if (!fichiers::ouvrir(journal, QIODevice::ReadOnly)) {
        noter_erreur(erreur, texte_echec(journal.fileName(), errno));
        return false;
    }
    QByteArray octets = journal.readAll();
    if (journal.error() != QFileDevice::NoError) {
        noter_erreur(erreur, journal.errorString());
        return false;
    }
    journal.close();
    // The copy replaces the earlier one whole, or not at all.
    octets += "}\r\n";
    return ecrire_octets(chemin_sortie(), octets, erreur);
}

bool effacer_bilan(const EtatCommun& etat, QString* erreur)
{
    return supprimer_partage(chemin_journal(etat), erreur);
}
