// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "groupe.h"

#include "common/c_fic.h"
#include "common/global.h"
#include "common/mot_passe.h"
#include "platform/cp1252.h"
#include "platform/fichiers.h"
#include "platform/verrou.h"

#include <QFile>

#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

namespace {

QByteArray fiche(const QString& nom, const QString& mot_passe)
{
    return cp1252::encoder(cadrer_gauche(nom, taille_nom) + cadrer_gauche(mot_passe, taille_mot_passe));
}

} // namespace

QString deux_chiffres(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString nom_fichier_groupe(int num_classe)
{
    return QStringLiteral("GROUPE") + deux_chiffres(num_classe) + QStringLiteral(".DAT");
}

QString nom_fichier_parametres(int num_classe)
{
    return QStringLiteral("GROUPE") + deux_chiffres(num_classe) + QStringLiteral(".PAR");
}

QString nom_classe_defaut(const QString& caption_110, int num_classe)
{
    return caption_110 + QLatin1Char(' ') + deux_chiffres(num_classe + 1);
}

QString nom_fichier_resultats(const QString& code_exercice, int num_classe, int index)
{
    return code_exercice + QLatin1Char('_') + deux_chiffres(num_classe) + deux_chiffres(index)
        + QStringLiteral(".DAT");
}

QString nom_liste_classe(const QString& code_exercice, int num_classe)
{
    return code_exercice + QLatin1Char('_') + deux_chiffres(num_classe) + QStringLiteral(".LST");
}

int numero_groupe(const QString& nom_fichier)
{
    static const QRegularExpression forme(
        QStringLiteral("^GROUPE([0-9]{2})\\.DAT$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = forme.match(nom_fichier);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QStringList repertoire_groupes(const QString& chemin_groupes)
{
    return repertoire_groupes(fichiers::Instantane(chemin_groupes));
}

QStringList repertoire_groupes(const fichiers::Instantane& dossier)
{
    QStringList groupes;
    int precedent = -1;
    // Sorted without regard to case, so names of one number follow each other.
    for (const QString& nom : dossier.lister(QStringLiteral("GROUPE??.DAT"))) {
        const int numero = numero_groupe(nom);
        if (numero < 0 || numero == precedent)
            continue;
        groupes << nom;
        precedent = numero;
    }
    return groupes;
}

QString chemin_fichier_groupe(const QString& chemin_groupes, int num_classe)
{
    return chemin_fichier_groupe(fichiers::Instantane(chemin_groupes), num_classe);
}

QString chemin_fichier_groupe(const fichiers::Instantane& dossier, int num_classe)
{
    for (const QString& nom : repertoire_groupes(dossier))
        if (numero_groupe(nom) == num_classe)
            return fichiers::joindre(dossier.dossier(), nom);
    return {};
}

QString nom_dans_liste(const std::optional<QString>& premiere_ligne, const QString& caption_110, int num_classe)
{
    if (premiere_ligne && non_blanc(*premiere_ligne))
        return *premiere_ligne;
    return nom_classe_defaut(caption_110, num_classe);
}

QString lire_nom_dans_liste(const fichiers::Instantane& dossier, int num_classe, const QString& caption_110)
{
    const QString par = nom_fichier_parametres(num_classe);
    return nom_dans_liste(dossier.contient(par) ? lire_premiere_ligne(dossier.chercher(par)) : std::nullopt,
        caption_110, num_classe);
}

QList<EntreeClasse> entrees_classes(const QString& chemin_groupes, const QString& caption_110)
{
    return entrees_classes(fichiers::Instantane(chemin_groupes), caption_110);
}

QList<EntreeClasse> entrees_classes(const fichiers::Instantane& dossier, const QString& caption_110)
{
    // The folder is read once; each group's .PAR is looked up in what was read.
    QList<EntreeClasse> entrees;
    for (const QString& dat : repertoire_groupes(dossier)) {
        const int numero = numero_groupe(dat);
        entrees.append({ numero, lire_nom_dans_liste(dossier, numero, caption_110) });
    }
    return entrees;
}

QStringList noms_liste_classes(const QString& chemin_groupes, const QString& caption_110)
{
    QStringList noms;
    for (const EntreeClasse& e : entrees_classes(chemin_groupes, caption_110))
        noms << e.nom;
    return noms;
}

std::optional<Eleves> lire_eleves(const QString& chemin_fichier)
{
    std::optional<QByteArray> lus = lire_octets(chemin_fichier);
    if (!lus)
        return std::nullopt;
    QByteArray octets = lus->left(taille_fichier_groupe);
    // A short, damaged file: the records it lacks read as blanks. NUL bytes (a file zeroed by
    // a crash) read as blanks too, so they never make an invisible pupil.
    octets.replace('\0', ' ');
    if (octets.size() < taille_fichier_groupe)
        octets.append(QByteArray(taille_fichier_groupe - octets.size(), ' '));
    Eleves eleves;
    for (int i = 0; i < nombre_eleves; ++i) {
        const QString texte = cp1252::decoder(octets.mid(qsizetype(i) * taille_fiche, taille_fiche));
        const QString nom = oter_blancs(texte.left(taille_nom));
        // A record without a name is an empty cell, even if a password was left in it.
        if (nom.isEmpty())
            continue;
        eleves[size_t(i)] = { nom, oter_blancs(texte.mid(taille_nom)) };
    }
    return eleves;
}

QByteArray octets_groupe(const Eleves& eleves)
{
    QByteArray octets;
    octets.reserve(taille_fichier_groupe);
    for (const Eleve& e : eleves)
        octets += fiche(e.nom, e.mot_passe);
    return octets;
}

namespace {

// The name and passwords of a loaded group, from its .PAR read afresh.
void lire_parametres_classe(
    ClasseChargee& classe, const fichiers::Instantane& dossier, int num_classe, const QString& caption_110)
{
    classe.nom_classe = nom_classe_defaut(caption_110, num_classe);
    std::optional<QString> nom_lu;
    if (const auto p = lire_parametres(dossier, num_classe)) {
        nom_lu = p->nom;
        if (non_blanc(p->nom))
            classe.nom_classe = p->nom;
        classe.mode_mot_passe = p->mode_mot_passe();
        classe.mot_passe = p->mot_passe;
    }
    classe.nom_liste = nom_dans_liste(nom_lu, caption_110, num_classe);
}

// The pupils and the group's settings, read at once: on a share each read waits for the server.
void lire_groupe(ClasseChargee& classe, const fichiers::Instantane& dossier, int num_classe, const QString& caption_110)
{
    std::optional<Eleves> eleves;
    fichiers::en_parallele({
        [&] {
            if (!classe.chemin_fichier.isEmpty())
                eleves = lire_eleves(classe.chemin_fichier);
        },
        [&] { lire_parametres_classe(classe, dossier, num_classe, caption_110); },
    });
    classe.eleves = std::move(eleves);
}

} // namespace

ClasseChargee charger_classe(const QString& chemin_groupes, int num_classe, const QString& caption_110)
{
    const fichiers::Instantane dossier(chemin_groupes);
    ClasseChargee classe;
    classe.chemin_fichier = chemin_fichier_groupe(dossier, num_classe);
    lire_groupe(classe, dossier, num_classe, caption_110);
    return classe;
}

ClasseChargee charger_classe(const fichiers::Instantane& dossier, int num_classe, const QString& caption_110)
{
    // The file the earlier reading named, opened at once; the folder is read again only when
    // that file is gone or cannot be read.
    ClasseChargee classe;
    classe.chemin_fichier = chemin_fichier_groupe(dossier, num_classe);
    lire_groupe(classe, dossier, num_classe, caption_110);
    if (!classe.eleves)
        return charger_classe(dossier.dossier(), num_classe, caption_110);
    return classe;
}

int numero_nouvelle_classe(const QStringList& repertoire)
{
    int precedent = -1;
    for (const QString& nom : repertoire) {
        const int numero = numero_groupe(nom);
        if (numero < 0)
            continue;
        if (numero > precedent + 1)
            break;
        precedent = qMax(precedent, numero);
    }
    return precedent + 1;
}

ResultatCreation creer_classe(const QString& chemin_groupes, const QStringList& noms_defaut)
{
    ResultatCreation r;
    const fichiers::Instantane dossier(chemin_groupes);
    const int numero = numero_nouvelle_classe(repertoire_groupes(dossier));
    if (numero >= nombre_classes_max) {
        r.erreur = ErreurCreation::Complet;
        return r;
    }
    // Looked up afresh: the file must not be replaced if it appeared since the folder was read.
    const QString chemin = fichiers::chercher(chemin_groupes, nom_fichier_groupe(numero));
    Eleves eleves;
    if (numero == 0)
        for (int i = 0; i < 5 && i < noms_defaut.size(); ++i)
            eleves[size_t(i)].nom = noms_defaut.at(i);
    // Odd names in the folder, or another computer creating a group at the same moment, can
    // make the computed number one that is taken: a group file already there is never
    // replaced. Under its lock, the exclusive create is what the server decides.
    fichiers::Verrou verrou(chemin);
    if (!verrou.prendre()) {
        r.erreur = ErreurCreation::Ecriture;
        r.detail = texte_echec_verrou(chemin);
        return r;
    }
    {
        QFile nouveau(chemin);
        if (!nouveau.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            const int code = errno;
            if (QFileInfo::exists(chemin)) {
                r.erreur = ErreurCreation::Existe;
            } else {
                r.erreur = ErreurCreation::Ecriture;
                r.detail = texte_echec(chemin, code);
            }
            return r;
        }
    }
    // The class's accounts all write to it.
    fichiers::appliquer_droits(chemin);
    if (!ecrire_octets(chemin, octets_groupe(eleves), &r.detail)) {
        QFile::remove(chemin);
        r.erreur = ErreurCreation::Ecriture;
        return r;
    }
    r.num_classe = numero;
    return r;
}

bool ecrire_eleve(
    const QString& chemin_fichier, int index, const QString& nom, const QString& mot_passe, QString* erreur)
{
    if (index < 0 || index >= nombre_eleves) {
        noter_erreur(erreur, QString());
        return false;
    }
    // The file is read again under its lock and replaced whole: another computer may have
    // changed another record since this one was shown, and a full disk never leaves a torn
    // record.
    const QByteArray octets_fiche = fiche(nom, mot_passe);
    return modifier_partage(
        chemin_fichier,
        [&](std::optional<QByteArray>& contenu, QString* err) {
            if (!contenu) {
                noter_erreur(err, QStringLiteral("absent : ") + chemin_fichier);
                return false;
            }
            // A damaged short file is filled up with blanks first, so no record moves.
            if (contenu->size() < taille_fichier_groupe)
                contenu->append(QByteArray(taille_fichier_groupe - contenu->size(), ' '));
            contenu->replace(qsizetype(index) * taille_fiche, taille_fiche, octets_fiche);
            return true;
        },
        erreur);
}

std::optional<ParametresClasse> lire_parametres(const QString& chemin_groupes, int num_classe)
{
    return lire_parametres(fichiers::Instantane(chemin_groupes), num_classe);
}

std::optional<ParametresClasse> lire_parametres(const fichiers::Instantane& dossier, int num_classe)
{
    const std::optional<QStringList> lignes
        = lire_lignes(dossier.chercher(nom_fichier_parametres(num_classe)));
    if (!lignes)
        return std::nullopt;
    ParametresClasse p;
    if (lignes->size() >= 1)
        p.nom = lignes->at(0);
    // A missing line 2 leaves the group without passwords; a missing line 3 counts 0.
    if (lignes->size() >= 2 && lignes->at(1) != QStringLiteral("-")) {
        p.mot_passe_maitre = true;
        // A digest as it is; the scrambled password of an earlier version, unscrambled.
        p.mot_passe = est_empreinte(lignes->at(1)) ? lignes->at(1) : brouiller(lignes->at(1), false);
        p.mot_passe_eleves = lignes->size() >= 3 && valeur_numerique(lignes->at(2)) != 0;
    }
    return p;
}

bool ecrire_parametres(const QString& chemin_groupes, int num_classe, const ParametresClasse& parametres,
    const QString& caption_110, QString* erreur)
{
    // Never stored in clear, nor scrambled as earlier versions did: an older file's password
    // becomes a digest at its first save.
    const QString mot_passe = parametres.mot_passe_maitre ? forme_a_enregistrer(parametres.mot_passe) : QString();
    if (parametres.mot_passe_maitre && mot_passe.isEmpty() != parametres.mot_passe.isEmpty()) {
        noter_erreur(erreur, QString());
        return false;
    }
    QString nom = oter_blancs(parametres.nom);
    nom.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (!non_blanc(nom))
        nom = nom_classe_defaut(caption_110, num_classe);
    const bool eleves = parametres.mot_passe_maitre && parametres.mot_passe_eleves;
    const QStringList lignes { nom,
        parametres.mot_passe_maitre ? mot_passe : QStringLiteral("-"),
        eleves ? QStringLiteral(" 1 ") : QStringLiteral(" 0 ") };
    return remplacer_lignes_partage(
        fichiers::chercher(chemin_groupes, nom_fichier_parametres(num_classe)), lignes, erreur);
}

int valeur_numerique(const QString& texte)
{
    QString t;
    for (QChar c : texte)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            t.append(c);
    qsizetype i = 0;
    bool negatif = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negatif = t[i] == QLatin1Char('-');
        ++i;
    }
    qint64 valeur = 0;
    for (; i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'); ++i)
        valeur = qMin<qint64>(valeur * 10 + (t[i].unicode() - '0'), 1'000'000'000);
    return int(negatif ? -valeur : valeur);
}

QStringList fichiers_resultats_eleve(const QString& chemin_bilan, int num_classe, int index)
{
    return fichiers::lister(chemin_bilan,
        QStringLiteral("????") + deux_chiffres(num_classe) + deux_chiffres(index) + QStringLiteral(".DAT"));
}

bool supprimer_fichiers(const QString& dossier, const QStringList& noms, QString* erreur)
{
    bool tous = true;
    for (const QString& nom : noms) {
        QString raison;
        if (!supprimer_partage(fichiers::joindre(dossier, nom), &raison) && tous) {
            noter_erreur(erreur, raison);
            tous = false;
        }
    }
    return tous;
}
