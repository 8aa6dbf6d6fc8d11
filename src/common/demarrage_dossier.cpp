// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "demarrage_dossier.h"

#include "c_fic.h"
#include "captions.h"
#include "demarrage.h"
#include "platform/fichiers.h"
#include "platform/verrou.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#ifndef ZUMI_DONNEES_RELATIVES
#define ZUMI_DONNEES_RELATIVES "../../share/zumi"
#endif
#ifndef ZUMI_FICHIER_SYSTEME
#define ZUMI_FICHIER_SYSTEME "/etc/zumi/zumi.ini"
#endif

QString chemin_fichier_systeme()
{
    const QString essai = qEnvironmentVariable("ZUMI_ESSAI_FICHIER_SYSTEME");
    return essai.isEmpty() ? QStringLiteral(ZUMI_FICHIER_SYSTEME) : essai;
}

LieuxSysteme LieuxSysteme::du_systeme(const QString& dossier_programme)
{
    LieuxSysteme l;
    l.dossier_programme = dossier_programme;
    // Relative to the program, so that a package unpacked anywhere finds its own data.
    l.donnees_installees
        = QDir::cleanPath(dossier_programme + QLatin1Char('/') + QStringLiteral(ZUMI_DONNEES_RELATIVES));
    l.variable = qEnvironmentVariable("ZUMI_DOSSIER");
    l.fichier_systeme = chemin_fichier_systeme();
    l.maison = QDir::homePath();
    return l;
}

namespace {

bool est_dossier(const QString& chemin)
{
    return QFileInfo(chemin).isDir();
}

// The class folder named in the system settings file (UTF-8, as every file of /etc).
QString dossier_du_fichier_systeme(const QString& fichier)
{
    const std::optional<QByteArray> octets = lire_octets(fichier);
    if (!octets)
        return {};
    return valeur_reglage(
        decouper_lignes(QString::fromUtf8(*octets)), QStringLiteral("dossier"), QStringLiteral("classe"));
}

// A name from outside (a variable, a settings file) is only taken as a full, plain path.
bool chemin_acceptable(const QString& chemin)
{
    if (!chemin.startsWith(QLatin1Char('/')))
        return false;
    for (QChar c : chemin)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

QByteArray empreinte(const QByteArray& octets)
{
    return QCryptographicHash::hash(octets, QCryptographicHash::Sha256).toHex();
}

// The copies remembered: "digest name" lines, the name relative to the class folder.
QHash<QString, QByteArray> lire_copies(const QString& fichier)
{
    QHash<QString, QByteArray> copies;
    const std::optional<QByteArray> octets = lire_octets(fichier);
    if (!octets)
        return copies;
    for (const QString& ligne : decouper_lignes(QString::fromUtf8(*octets))) {
        const qsizetype espace = ligne.indexOf(QLatin1Char(' '));
        if (espace > 0)
            copies.insert(ligne.mid(espace + 1).toLower(), ligne.left(espace).toLatin1());
    }
    return copies;
}

// One installed file to bring into the class folder.
struct Fichier_installe {
    QString dossier_cible; // the class folder's sub-folder, as found
    QString nom;
    bool ressource = false;
    QString cle; // its name relative to the class folder, in small letters
    QByteArray octets;
    QByteArray empreinte;
};

// One file of the installed data into the class folder, after the rule of remplir_dossier_classe.
bool remplir_fichier(const Fichier_installe& f, QHash<QString, QByteArray>& copies)
{
    const QString cible = fichiers::chercher(f.dossier_cible, f.nom);
    const auto copie = copies.constFind(f.cle);
    const std::optional<QByteArray> present = lire_octets(cible);
    if (present) {
        const QByteArray empreinte_presente = empreinte(*present);
        if (empreinte_presente == f.empreinte) {
            copies.insert(f.cle, f.empreinte);
            return true;
        }
        // Changed since our copy, or never ours: the school's file.
        if (copie == copies.constEnd() || *copie != empreinte_presente)
            return true;
    } else if (copie != copies.constEnd() && !f.ressource) {
        // A sample the school deleted stays deleted.
        return true;
    }
    if (!ecrire_octets(cible, f.octets))
        return false;
    copies.insert(f.cle, f.empreinte);
    return true;
}

// The installed files of one sub-folder, each with whether the class folder's sub-folder has a
// file of its name (one listing of that folder).
// An empty or missing one sets *a_creer: it is made, even for an installed folder holding nothing.
void lire_sous_dossier(const QString& source, const QString& cible_racine, const QString& nom_dossier,
    bool ressource, QList<Fichier_installe>& installes, QList<bool>& presents, bool* a_creer)
{
    const QString dossier_source = fichiers::chercher(source, nom_dossier);
    if (!est_dossier(dossier_source))
        return;
    const QString dossier_cible = fichiers::chercher(cible_racine, nom_dossier);
    const fichiers::Instantane cible(dossier_cible);
    if (cible.lister(QStringLiteral("*"), false).isEmpty())
        *a_creer = true;
    const QString nom_cible = QFileInfo(dossier_cible).fileName();
    for (const QString& nom : QDir(dossier_source).entryList(QDir::Files, QDir::Name)) {
        std::optional<QByteArray> octets = lire_octets(dossier_source + QLatin1Char('/') + nom);
        if (!octets)
            continue; // an unreadable installed file is not the class folder's fault
        Fichier_installe f;
        f.dossier_cible = dossier_cible;
        f.nom = nom;
        f.ressource = ressource;
        f.cle = (nom_cible + QLatin1Char('/') + nom).toLower();
        f.empreinte = empreinte(*octets);
        f.octets = std::move(*octets);
        installes << f;
        presents << cible.est_fichier(nom);
    }
}

// True when the class folder's copy needs no look: the installed file is the one last copied
// and the class folder has a file of its name, which holds that copy or the school's own
// version, both kept.
bool deja_en_place(const Fichier_installe& f, bool present, const QHash<QString, QByteArray>& copies)
{
    return present && copies.value(f.cle) == f.empreinte;
}

// The exercise code of the installed captions, which names the exercise folder; empty when it
// could lead out of the class folder.
QString code_exercices(const QString& source)
{
    TableCaptions captions;
    const QString ressources = fichiers::chercher(source, QStringLiteral("ressourc"));
    captions.charger_captions(fichiers::chercher(ressources, QStringLiteral("ZUMI.TXT")));
    captions.charger_captions(fichiers::chercher(ressources, QStringLiteral("VOQ.TXT")));
    const QString code = captions.texte_caption(802);
    if (code.contains(QLatin1Char('/')) || code.contains(QLatin1Char('\\')) || code == QStringLiteral(".")
        || code == QStringLiteral(".."))
        return {};
    return code;
}

// What the program makes in a class folder.
QStringList dossiers_de_classe(const QString& source)
{
    QStringList noms { QStringLiteral("ressourc"), QStringLiteral("_bilan"), QStringLiteral("_groupes"),
        QString::fromLatin1(fichier_copies) };
    const QString code = code_exercices(source);
    if (!code.isEmpty())
        noms << code;
    return noms;
}

} // namespace

bool preparer_dossier(const QString& chemin)
{
    const QString propre = QDir::cleanPath(chemin);
    if (!est_dossier(propre)) {
        // Each missing level in turn: closed to the computer's other accounts, unless it is made
        // in a folder the class's group shares, whose group and rights it then takes.
        const QStringList niveaux = propre.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        QString parent = QStringLiteral("/");
        for (const QString& niveau : niveaux) {
            const QString courant = fichiers::joindre(parent, niveau);
            if (!est_dossier(courant)) {
                const QByteArray nom = QFile::encodeName(courant);
                if (::mkdir(nom.constData(), 0700) != 0 && !(errno == EEXIST && est_dossier(courant)))
                    return false;
                struct stat haut { };
                if (::stat(QFile::encodeName(parent).constData(), &haut) == 0 && (haut.st_mode & S_IWGRP)) {
                    // Both steps may be refused (a group this account is not in): it stays closed.
                    if (::chown(nom.constData(), uid_t(-1), haut.st_gid) == 0)
                        ::chmod(nom.constData(), 02770);
                }
            }
            parent = courant;
        }
    }
    return est_dossier(propre) && dossier_inscriptible(propre);
}

QString ramener_groupes(const QString& classe, bool* copie)
{
    if (copie)
        *copie = false;
    const QString parent = QFileInfo(QDir::cleanPath(classe)).path();
    if (parent == QDir::cleanPath(classe))
        return {};
    const QString ancien = fichiers::chercher(parent, QStringLiteral("_groupes"));
    if (!est_dossier(ancien) || QFileInfo::exists(fichiers::chercher(classe, QStringLiteral("_groupes"))))
        return {};
    const QString nouveau = fichiers::joindre(classe, QStringLiteral("_groupes"));
    // Two computers starting at once: the second finds the work done once it has the lock.
    fichiers::Verrou verrou(nouveau);
    if (!verrou.prendre())
        return {};
    if (!est_dossier(ancien) || QFileInfo::exists(fichiers::chercher(classe, QStringLiteral("_groupes"))))
        return {};
    if (std::rename(QFile::encodeName(ancien).constData(), QFile::encodeName(nouveau).constData()) == 0)
        return ancien;
    // Not movable (another disk, a parent folder this account cannot change): every file copied
    // into a folder of its own, which only takes its place once complete.
    const QString provisoire = nouveau + QStringLiteral(".%1.tmp").arg(
                                   QRandomGenerator::system()->generate64(), 0, 16);
    bool ok = fichiers::creer_dossier(provisoire);
    const QStringList noms = QDir(ancien).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& nom : noms) {
        if (!ok)
            break;
        if (fichiers::est_nom_verrou(nom))
            continue;
        const std::optional<QByteArray> octets = lire_octets(fichiers::joindre(ancien, nom));
        ok = octets && ecrire_octets(fichiers::joindre(provisoire, nom), *octets);
    }
    if (ok)
        ok = std::rename(QFile::encodeName(provisoire).constData(), QFile::encodeName(nouveau).constData()) == 0;
    if (!ok) {
        QDir(provisoire).removeRecursively();
        return {};
    }
    if (copie)
        *copie = true;
    return ancien;
}

bool remplir_dossier_classe(const QString& source, const QString& cible)
{
    const QString code = code_exercices(source);
    QList<Fichier_installe> installes;
    QList<bool> presents;
    bool a_creer = false;
    lire_sous_dossier(source, cible, QStringLiteral("ressourc"), true, installes, presents, &a_creer);
    if (!code.isEmpty())
        lire_sous_dossier(source, cible, code, false, installes, presents, &a_creer);

    const QString memoire = fichiers::joindre(cible, QString::fromLatin1(fichier_copies));
    // On a share every file looked at costs round trips: when what was last copied is still
    // what is installed and every file is there, nothing is read, locked or written.
    const auto tout_en_place = [&](const QHash<QString, QByteArray>& copies) {
        for (qsizetype i = 0; i < installes.size(); ++i)
            if (!deja_en_place(installes.at(i), presents.at(i), copies))
                return false;
        return true;
    };
    if (!a_creer && tout_en_place(lire_copies(memoire)))
        return true;

    // Another account or computer may be filling the same folder: one at a time, each reading
    // what the other remembered.
    fichiers::Verrou verrou(memoire);
    if (!verrou.prendre())
        return false;
    QHash<QString, QByteArray> copies = lire_copies(memoire);
    const QHash<QString, QByteArray> avant = copies;
    bool ok = true;
    QSet<QString> refuses;
    for (const QString& nom : { QStringLiteral("ressourc"), code }) {
        const QString dossier = fichiers::chercher(cible, nom);
        if (!nom.isEmpty() && est_dossier(fichiers::chercher(source, nom)) && !fichiers::creer_dossier(dossier)) {
            refuses.insert(dossier);
            ok = false;
        }
    }
    for (qsizetype i = 0; i < installes.size(); ++i) {
        const Fichier_installe& f = installes.at(i);
        if (!refuses.contains(f.dossier_cible) && !deja_en_place(f, presents.at(i), avant))
            ok = remplir_fichier(f, copies) && ok;
    }
    if (copies != avant) {
        QStringList cles = copies.keys();
        cles.sort();
        QByteArray texte;
        for (const QString& cle : std::as_const(cles))
            texte += copies.value(cle) + ' ' + cle.toUtf8() + '\n';
        ok = ecrire_octets(memoire, texte) && ok;
    }
    return ok;
}

ChoixDossier choisir_dossier(const LieuxSysteme& lieux)
{
    ChoixDossier choix;
    choix.dossier = lieux.dossier_programme;
    const bool portable
        = est_dossier(fichiers::chercher(lieux.dossier_programme, QStringLiteral("ressourc")));
    if (portable && dossier_inscriptible(lieux.dossier_programme))
        return choix;
    // A read-only portable folder lends its own files; otherwise the installed data does.
    QString source;
    if (portable)
        source = lieux.dossier_programme;
    else if (!lieux.donnees_installees.isEmpty()
        && est_dossier(fichiers::chercher(lieux.donnees_installees, QStringLiteral("ressourc"))))
        source = lieux.donnees_installees;
    if (source.isEmpty())
        return choix;
    choix.disposition.source = source;

    // A folder named for the class (by the administrator or the variable) is never swapped for
    // ~/ZUMI: that would quietly be another class, with other pupils and no teacher's password.
    QStringList candidats;
    for (const QString& nomme : { lieux.variable, dossier_du_fichier_systeme(lieux.fichier_systeme) })
        if (!nomme.isEmpty())
            candidats << nomme;
    if (candidats.isEmpty() && !lieux.maison.isEmpty())
        candidats << fichiers::joindre(lieux.maison, QStringLiteral("ZUMI"));
    choix.dossier.clear();
    for (const QString& candidat : std::as_const(candidats)) {
        if (!chemin_acceptable(candidat)) {
            choix.refus << DossierRefuse { candidat, Refus::CheminIncomplet };
            continue;
        }
        const QString dossier = QDir::cleanPath(candidat);
        if (!preparer_dossier(dossier)) {
            const int code = errno;
            choix.refus << DossierRefuse { candidat, Refus::DossierInutilisable,
                fichiers::cause_echec(fichiers::joindre(dossier, QStringLiteral("~")), code) };
            continue;
        }
        fichiers::regler_droits(dossier, fichiers::droits_du_dossier(dossier));
        // The names the program keeps there are its own: anything else of such a name, which
        // another account of the class may have put there, is set aside before any use.
        const QStringList noms = dossiers_de_classe(source);
        for (const QString& nom : noms)
            fichiers::ecarter_intrus(
                fichiers::chercher(dossier, nom), nom != QString::fromLatin1(fichier_copies));
        choix.groupes_anciens = ramener_groupes(dossier, &choix.groupes_copies);
        // A copy refused (a sample another account copied and this one cannot replace) leaves
        // the earlier one: the class stays in its folder. What earlier versions made here, and
        // files this account made, get the class's rights; at the same time, as on a share
        // both wait for the server (what the copy makes gets those rights as it is made).
        fichiers::en_parallele({ [&] { remplir_dossier_classe(source, dossier); },
            [&] { fichiers::harmoniser_droits(dossier, noms); } });
        choix.refusees = fichiers::entrees_refusees();
        choix.dossier = dossier;
        choix.disposition.classe = true;
        return choix;
    }
    return choix;
}

QString dossier_classe_nomme(const LieuxSysteme& lieux)
{
    for (const QString& nomme : { lieux.variable, dossier_du_fichier_systeme(lieux.fichier_systeme) })
        if (!nomme.isEmpty())
            return chemin_acceptable(nomme) ? QDir::cleanPath(nomme) : QString();
    return {};
}

QString texte_refus(const TableCaptions& captions, const ChoixDossier& choix)
{
    if (choix.refus.isEmpty())
        return {};
    QStringList lignes;
    for (const DossierRefuse& r : choix.refus) {
        int raison = 761;
        if (r.raison == Refus::DossierInutilisable)
            raison = r.cause == fichiers::CauseEchec::Droits  ? 891
                : r.cause == fichiers::CauseEchec::DisquePlein ? 892
                : r.cause == fichiers::CauseEchec::LectureSeule ? 893
                                                                : 762;
        lignes << captions.texte_caption(760) << r.chemin << captions.texte_caption(raison) << QString();
    }
    if (choix.dossier.isEmpty())
        lignes << captions.texte_caption(896);
    else
        lignes << captions.texte_caption(764) << QDir::toNativeSeparators(choix.dossier);
    return lignes.join(QLatin1Char('\n'));
}

QString texte_groupes_ramenes(const TableCaptions& captions, const ChoixDossier& choix)
{
    if (choix.groupes_anciens.isEmpty())
        return {};
    return captions.texte_caption(choix.groupes_copies ? 898 : 897) + QLatin1Char('\n')
        + QDir::toNativeSeparators(choix.groupes_anciens) + QStringLiteral(" \u2192 ")
        + QDir::toNativeSeparators(fichiers::joindre(choix.dossier, QStringLiteral("_groupes")));
}

QString texte_entrees_refusees(const TableCaptions& captions, const QStringList& refusees)
{
    if (refusees.isEmpty())
        return {};
    QStringList lignes { captions.texte_caption(941) };
    for (const QString& chemin : refusees)
        lignes << QDir::toNativeSeparators(chemin);
    return lignes.join(QLatin1Char('\n'));
}
