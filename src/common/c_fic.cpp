// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "c_fic.h"
#include "c_fic_interne.h"
#include "texte_fichier.h"

#include "captions.h"
#include "platform/cp1252.h"
#include "platform/fichiers.h"
#include "platform/verrou.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

bool fichier_existe(const QString& chemin)
{
    if (chemin.isEmpty())
        return false;
    // The name as given first, as the readers do: another spelling costs a reading of the folder.
    int code = 0;
    if (fichiers::ouvrable(chemin, &code))
        return true;
    if (code != ENOENT)
        return false;
    const QString autre = fichiers::chercher_autre_graphie(chemin);
    return !autre.isEmpty() && fichiers::ouvrable(autre);
}

LectureSeule lecture_seule(const QString& chemin)
{
    if (!fichier_existe(chemin))
        return LectureSeule::Absent;
    const QFileInfo info(fichiers::chercher_chemin(chemin));
    return (info.permissions() & QFileDevice::WriteOwner) ? LectureSeule::Non : LectureSeule::Oui;
}

bool dossier_inscriptible(const QString& dossier)
{
    if (dossier.isEmpty())
        return false;
    // A name of this test alone: another computer testing the same folder at the same moment
    // must neither share nor remove it. No look at the folder first: the file cannot be made
    // in anything but a folder.
    const QString essai = fichiers::joindre(dossier,
        QStringLiteral("~essai-%1-%2.tmp")
            .arg(::getpid())
            .arg(QRandomGenerator::system()->generate64(), 0, 16));
    const QByteArray nom = QFile::encodeName(essai);
    const int fd = ::open(nom.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ferme = ::close(fd) == 0;
    ::unlink(nom.constData());
    return ferme;
}

QString partie_fichier(const QString& chemin)
{
    for (qsizetype i = chemin.size() - 1; i >= 0; --i) {
        const QChar c = chemin[i];
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            return chemin.mid(i + 1);
    }
    return chemin;
}

QString dossier_parent(const QString& dossier)
{
    QString d = dossier;
    while (d.size() > 1 && d.endsWith(QLatin1Char('/')))
        d.chop(1);
    const qsizetype barre = d.lastIndexOf(QLatin1Char('/'));
    if (barre < 0)
        return dossier;
    return d.left(barre + 1);
}

QString dossier_temporaire()
{
    return fichiers::dossier_temporaire();
}

QStringList decouper_lignes(const QString& texte)
{
    QStringList lignes;
    pour_chaque_ligne(texte, [&](QStringView l) { lignes << l.toString(); });
    return lignes;
}

void noter_erreur(QString* erreur, const QString& texte)
{
    if (erreur)
        *erreur = texte;
}

namespace {

// Caption numbers of the failure texts, in the order of their use below.
constexpr int caption_fichier = 890;
constexpr int caption_droits = 891;
constexpr int caption_plein = 892;
constexpr int caption_lecture_seule = 893;
constexpr int caption_occupe = 894;
constexpr int caption_autre = 895;
constexpr int caption_pas_un_fichier = 940;

QHash<int, QString>& textes_echec()
{
    static QHash<int, QString> textes;
    return textes;
}

QString texte_de(int numero)
{
    return textes_echec().value(numero);
}

QString avec_chemin(const QString& chemin, const QString& cause)
{
    return texte_de(caption_fichier) + QLatin1Char(' ') + QDir::toNativeSeparators(chemin) + QLatin1Char('\n')
        + cause;
}

QString texte_cause(fichiers::CauseEchec cause, int code)
{
    switch (cause) {
    case fichiers::CauseEchec::Droits:
        return texte_de(caption_droits);
    case fichiers::CauseEchec::DisquePlein:
        return texte_de(caption_plein);
    case fichiers::CauseEchec::LectureSeule:
        return texte_de(caption_lecture_seule);
    case fichiers::CauseEchec::PasUnFichier:
        return texte_de(caption_pas_un_fichier);
    case fichiers::CauseEchec::Autre:
        break;
    }
    QString texte = texte_de(caption_autre);
    if (code != 0)
        texte += QLatin1Char(' ') + qt_error_string(code);
    return texte;
}

} // namespace

namespace c_fic_interne {

void noter_echec(QString* erreur, const QString& chemin, int code)
{
    if (erreur)
        *erreur = texte_echec(chemin, code);
}

QByteArray en_octets(const QStringList& lignes)
{
    QByteArray octets;
    for (const QString& l : lignes) {
        octets += cp1252::encoder(l);
        octets += "\r\n";
    }
    return octets;
}

} // namespace c_fic_interne

using c_fic_interne::en_octets;
using c_fic_interne::noter_echec;
using c_fic_interne::Remplacement;
using c_fic_interne::remplacer;

void regler_textes_echec(const TableCaptions& captions)
{
    QHash<int, QString>& textes = textes_echec();
    for (int n : { caption_fichier, caption_droits, caption_plein, caption_lecture_seule, caption_occupe,
             caption_autre, caption_pas_un_fichier })
        textes.insert(n, captions.texte_caption(n));
}

QString texte_echec(const QString& chemin, int code)
{
    return avec_chemin(chemin, texte_cause(fichiers::cause_echec(chemin, code), code));
}

QString texte_echec_verrou(const QString& chemin)
{
    // The lock file is made in the file's folder: the folder's rights or its disk may be why it
    // could not be had; otherwise another holds it.
    const fichiers::CauseEchec cause = fichiers::cause_echec(fichiers::chemin_verrou(chemin), 0);
    return avec_chemin(
        chemin, cause == fichiers::CauseEchec::Autre ? texte_de(caption_occupe) : texte_cause(cause, 0));
}

bool terminer_ecriture(QFile& f, bool ecrit, QString* erreur)
{
    ecrit = ecrit && f.flush();
    if (!ecrit)
        noter_echec(erreur, f.fileName(), errno);
    f.close();
    if (ecrit && f.error() != QFileDevice::NoError) {
        noter_echec(erreur, f.fileName(), errno);
        return false;
    }
    return ecrit;
}

std::optional<QByteArray> lire_octets(const QString& chemin)
{
    if (chemin.isEmpty())
        return std::nullopt;
    // The name as given is opened first: on a network share every test of a name costs a
    // round trip, and the usual name is the right one. Another spelling is looked for only
    // when there is no file of that exact name.
    int code = 0;
    std::optional<QByteArray> octets = fichiers::lire_tout(chemin, &code);
    if (octets || code != ENOENT)
        return octets;
    const QString autre = fichiers::chercher_autre_graphie(chemin);
    return autre.isEmpty() ? std::nullopt : fichiers::lire_tout(autre);
}

std::optional<QStringList> lire_lignes(const QString& chemin)
{
    const std::optional<QByteArray> octets = lire_octets(chemin);
    if (!octets)
        return std::nullopt;
    return decouper_octets(*octets);
}

QStringList decouper_octets(QByteArrayView octets)
{
    // Split on the bytes and decode each line once: no whole-file text in between.
    QStringList lignes;
    pour_chaque_ligne(
        sans_signature(octets), [&](QByteArrayView l) { lignes << cp1252::decoder(l.data(), l.size()); });
    return lignes;
}

namespace {

QString premiere_ligne_de(QByteArrayView octets)
{
    octets = sans_signature(octets);
    octets.truncate(std::min(octets.size(), longueur_premiere_ligne));
    for (const char fin : { '\n', '\r' }) {
        const qsizetype i = octets.indexOf(fin);
        if (i >= 0)
            octets.truncate(i);
    }
    return cp1252::decoder(octets.data(), octets.size());
}

} // namespace

QString premiere_ligne(QIODevice& entree)
{
    return premiere_ligne_de(entree.readLine(longueur_premiere_ligne + 1));
}

std::optional<QString> lire_premiere_ligne_exacte(const QString& chemin)
{
    const std::optional<QByteArray> debut = fichiers::lire_debut(chemin, longueur_premiere_ligne);
    if (!debut || !octets_texte(*debut))
        return std::nullopt;
    return premiere_ligne_de(*debut);
}

std::optional<QString> lire_premiere_ligne(const QString& chemin)
{
    if (chemin.isEmpty())
        return std::nullopt;
    int code = 0;
    std::optional<QByteArray> debut = fichiers::lire_debut(chemin, longueur_premiere_ligne, &code);
    if (!debut && code == ENOENT) {
        const QString autre = fichiers::chercher_autre_graphie(chemin);
        if (!autre.isEmpty())
            debut = fichiers::lire_debut(autre, longueur_premiere_ligne);
    }
    if (!debut)
        return std::nullopt;
    return premiere_ligne_de(*debut);
}

bool ecrire_octets(const QString& chemin, const QByteArray& octets, QString* erreur)
{
    return remplacer(fichiers::chercher_chemin(chemin), octets, erreur, nullptr) == Remplacement::Ecrit;
}

bool ecrire_lignes(const QString& chemin, const QStringList& lignes, QString* erreur)
{
    return ecrire_octets(chemin, en_octets(lignes), erreur);
}
