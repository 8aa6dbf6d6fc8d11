#include "c_fic.h"
#include "texte_fichier.h"

#include "platform/cp1252.h"
#include "platform/fichiers.h"
#include "platform/verrou.h"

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

// At most this many bytes of a first line are read.
constexpr qsizetype longueur_premiere_ligne = 4095;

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

namespace {

// Opens a file of a shared folder, trying again while another computer replaces it.
bool ouvrir_partage(QFile& f, QIODevice::OpenMode mode)
{
    for (int essai = 0;; ++essai) {
        if (f.open(mode))
            return true;
        if (essai >= 4 || !fichiers::erreur_passagere(fichiers::derniere_erreur_systeme()))
            return false;
        fichiers::patienter(essai);
    }
}

// The whole file, read to its real end: over a network, the size the client holds may be
// seconds old, so it is refreshed from the server first and the reading goes on to the end.
bool lire_jusqu_au_bout(QFile& f, QByteArray& octets)
{
    octets.clear();
    fichiers::taille_actuelle(f);
    if (!f.seek(0))
        return false;
    char tampon[65536];
    for (;;) {
        const qint64 lu = f.read(tampon, sizeof tampon);
        if (lu < 0)
            return false;
        if (lu == 0)
            return true;
        octets.append(tampon, lu);
    }
}

// The real end of the file and its last byte (0 for an empty file), reading only the end:
// from the size given by the server, then on to the end in case it grew; from the start again
// when the file turns out shorter.
bool trouver_fin(QFile& f, qint64& fin, char& dernier)
{
    const qint64 taille = fichiers::taille_actuelle(f);
    qint64 depuis = std::max<qint64>(0, taille - 1);
    for (;;) {
        if (!f.seek(depuis))
            return false;
        char tampon[65536];
        qint64 total = 0;
        char fin_lue = 0;
        for (;;) {
            const qint64 lu = f.read(tampon, sizeof tampon);
            if (lu < 0)
                return false;
            if (lu == 0)
                break;
            total += lu;
            fin_lue = tampon[lu - 1];
        }
        if (total == 0 && depuis > 0) {
            depuis = 0;
            continue;
        }
        fin = depuis + total;
        dernier = total > 0 ? fin_lue : 0;
        return true;
    }
}

// Under the lock: writes at the real end, closing an unfinished last line first; a failure
// cuts the file back to what it held.
bool ajouter_sous_verrou(
    const QString& chemin, const QByteArray& lignes, const QByteArray& entete, QString* erreur)
{
    QFile f(chemin);
    qint64 fin = 0;
    char dernier = 0;
    if (!ouvrir_partage(f, QIODevice::ReadWrite | QIODevice::Unbuffered) || !trouver_fin(f, fin, dernier)) {
        noter_erreur(erreur, f.errorString());
        return false;
    }
    // A file whose last line lost its CR LF (a write cut short, a hand edit) would take the new
    // line on the end of that one: close it first.
    QByteArray octets;
    if (fin > 0) {
        if (dernier == '\r')
            octets = "\n";
        else if (dernier != '\n')
            octets = "\r\n";
    }
    if (fin == 0)
        octets += entete;
    octets += lignes;
    const bool ecrit = f.seek(fin) && f.write(octets) == octets.size() && fichiers::forcer_sur_disque(f);
    if (!ecrit) {
        noter_erreur(erreur, f.errorString());
        f.resize(fin);
        f.close();
        return false;
    }
    f.close();
    if (f.error() != QFileDevice::NoError) {
        noter_erreur(erreur, f.errorString());
        // The close itself failed: what reached the file is uncertain, so it is cut back too.
        QFile::resize(chemin, fin);
        return false;
    }
    return true;
}

} // namespace

bool ajouter_lignes(
    const QString& chemin, const QStringList& lignes, QString* erreur, const QStringList& entete)
{
    const QString reel = fichiers::chercher_chemin(chemin);
    fichiers::Verrou verrou(reel);
    if (!verrou.prendre(erreur))
        return false;
    return ajouter_sous_verrou(reel, en_octets(lignes), en_octets(entete), erreur);
}

bool ecrire_octets(const QString& chemin, const QByteArray& octets, QString* erreur)
{
    const QString cible = fichiers::chercher_chemin(chemin);
    for (int essai = 0;; ++essai) {
        // Unbuffered, so that a full disk shows in write() itself: a buffered write error only
        // comes out inside commit(), which does not report it and would put an empty or cut
        // file in place of the old one.
        QSaveFile f(cible);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            noter_erreur(erreur, f.errorString());
            return false;
        }
        if (f.write(octets) != octets.size() || !fichiers::forcer_sur_disque(f)) {
            noter_erreur(erreur, f.errorString().isEmpty() ? QStringLiteral("write error") : f.errorString());
            f.cancelWriting();
            return false;
        }
        if (f.commit())
            return true;
        noter_erreur(erreur, f.errorString());
        // A rename refused for a moment (another computer replacing the same file) is tried again.
        if (essai >= 3 || !fichiers::erreur_passagere(fichiers::derniere_erreur_systeme()))
            return false;
        fichiers::patienter(essai);
    }
}

bool remplacer_partage(const QString& chemin, const QByteArray& octets, QString* erreur)
{
    const QString reel = fichiers::chercher_chemin(chemin);
    fichiers::Verrou verrou(reel);
    if (!verrou.prendre(erreur))
        return false;
    return ecrire_octets(reel, octets, erreur);
}

bool remplacer_lignes_partage(const QString& chemin, const QStringList& lignes, QString* erreur)
{
    return remplacer_partage(chemin, en_octets(lignes), erreur);
}

bool modifier_partage(const QString& chemin,
    const std::function<bool(std::optional<QByteArray>& contenu, QString* erreur)>& changer, QString* erreur)
{
    const QString reel = fichiers::chercher_chemin(chemin);
    fichiers::Verrou verrou(reel);
    if (!verrou.prendre(erreur))
        return false;
    // Read afresh under the lock: what was read before may have changed since.
    std::optional<QByteArray> contenu;
    {
        QFile f(reel);
        if (ouvrir_partage(f, QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            QByteArray octets;
            if (!lire_jusqu_au_bout(f, octets)) {
                noter_erreur(erreur, f.errorString());
                return false;
            }
            contenu = std::move(octets);
        } else if (QFileInfo::exists(reel)) {
            noter_erreur(erreur, f.errorString());
            return false;
        }
    }
    if (!changer(contenu, erreur))
        return false;
    if (!contenu)
        return true;
    return ecrire_octets(reel, *contenu, erreur);
}

bool supprimer_partage(const QString& chemin, QString* erreur)
{
    const QString reel = fichiers::chercher_chemin(chemin);
    fichiers::Verrou verrou(reel);
    if (!verrou.prendre(erreur))
        return false;
    QFile f(reel);
    if (!f.remove() && f.exists()) {
        noter_erreur(erreur, f.errorString());
        return false;
    }
    return true;
}

bool ecrire_lignes(const QString& chemin, const QStringList& lignes, QString* erreur)
{
    return ecrire_octets(chemin, en_octets(lignes), erreur);
}
