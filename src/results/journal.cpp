#include "journal.h"

#include "common/c_fic.h"
#include "common/etat_commun.h"
#include "common/global.h"
#include "platform/fichiers.h"

#include <QFile>
#include <QFileInfo>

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
    return ajouter_lignes(fichiers::joindre(etat.chemin_bilan, nom_journal), lignes, erreur, { entete_journal() });
}

} // namespace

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

bool ajouter_bloc_resultats(const EtatCommun& etat, const QStringList& lignes, QString* erreur)
{
    return ajouter(etat, bloc_resultats(etat, lignes), erreur);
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
