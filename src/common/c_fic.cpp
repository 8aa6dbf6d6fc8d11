#include "c_fic.h"

#include "platform/cp1252.h"
#include "platform/fichiers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool fichier_existe(const QString& chemin)
{
    if (chemin.isEmpty())
        return false;
    const QString reel = fichiers::chercher_chemin(chemin);
    if (!QFileInfo(reel).isFile())
        return false;
    QFile f(reel);
    return f.open(QIODevice::ReadOnly);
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
    const QString essai = fichiers::joindre(dossier, QStringLiteral("~essai.tmp"));
    {
        QFile f(essai);
        if (!QFileInfo(dossier).isDir() || !f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.close();
        if (f.error() != QFileDevice::NoError)
            return false;
    }
    QFile::remove(essai);
    return true;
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

bool terminer_ecriture(QFile& f, bool ecrit, QString* erreur)
{
    ecrit = ecrit && f.flush();
    if (!ecrit)
        noter_erreur(erreur, f.errorString());
    f.close();
    if (ecrit && f.error() != QFileDevice::NoError) {
        noter_erreur(erreur, f.errorString());
        return false;
    }
    return ecrit;
}

std::optional<QByteArray> lire_octets(const QString& chemin)
{
    if (chemin.isEmpty())
        return std::nullopt;
    QFile f(fichiers::chercher_chemin(chemin));
    if (!QFileInfo(f.fileName()).isFile() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

std::optional<QStringList> lire_lignes(const QString& chemin)
{
    const std::optional<QByteArray> octets = lire_octets(chemin);
    if (!octets)
        return std::nullopt;
    // Split on the bytes and decode each line once: no whole-file text in between.
    QStringList lignes;
    pour_chaque_ligne(QByteArrayView(*octets),
        [&](QByteArrayView l) { lignes << cp1252::decoder(l.data(), l.size()); });
    return lignes;
}

namespace {

// At most this many bytes of a first line are read.
constexpr qsizetype longueur_premiere_ligne = 4095;

QString premiere_ligne_de(QByteArrayView octets)
{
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
    if (!debut)
        return std::nullopt;
    return premiere_ligne_de(*debut);
}

std::optional<QString> lire_premiere_ligne(const QString& chemin)
{
    QFile f(fichiers::chercher_chemin(chemin));
    if (!QFileInfo(f.fileName()).isFile() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return premiere_ligne(f);
}

namespace {

QByteArray en_octets(const QStringList& lignes)
{
    QByteArray octets;
    for (const QString& l : lignes) {
        octets += cp1252::encoder(l);
        octets += "\r\n";
    }
    return octets;
}

} // namespace

bool ajouter_lignes(const QString& chemin, const QStringList& lignes, QString* erreur)
{
    QFile f(fichiers::chercher_chemin(chemin));
    if (!f.open(QIODevice::ReadWrite | QIODevice::Append)) {
        noter_erreur(erreur, f.errorString());
        return false;
    }
    // A file whose last line lost its CR LF (a write cut short, a hand edit) would take the new
    // line on the end of that one: close it first.
    QByteArray octets;
    if (f.size() > 0) {
        char dernier = 0;
        if (!f.seek(f.size() - 1) || !f.getChar(&dernier)) {
            noter_erreur(erreur, f.errorString());
            return false;
        }
        if (dernier == '\r')
            octets = "\n";
        else if (dernier != '\n')
            octets = "\r\n";
    }
    octets += en_octets(lignes);
    return terminer_ecriture(f, f.write(octets) == octets.size(), erreur);
}

bool ecrire_octets(const QString& chemin, const QByteArray& octets, QString* erreur)
{
    QSaveFile f(fichiers::chercher_chemin(chemin));
    if (!f.open(QIODevice::WriteOnly)) {
        noter_erreur(erreur, f.errorString());
        return false;
    }
    if (f.write(octets) != octets.size()) {
        noter_erreur(erreur, f.errorString());
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        noter_erreur(erreur, f.errorString());
        return false;
    }
    return true;
}

bool ecrire_lignes(const QString& chemin, const QStringList& lignes, QString* erreur)
{
    return ecrire_octets(chemin, en_octets(lignes), erreur);
}
