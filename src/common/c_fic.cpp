#include "c_fic.h"

#include "captions.h"
#include "platform/cp1252.h"
#include "platform/fichiers.h"
#include "platform/verrou.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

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
    if (!QFileInfo(dossier).isDir())
        return false;
    // A name of this test alone: another computer testing the same folder at the same moment
    // must neither share nor remove it.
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
    case fichiers::CauseEchec::Autre:
        break;
    }
    QString texte = texte_de(caption_autre);
    if (code != 0)
        texte += QLatin1Char(' ') + qt_error_string(code);
    return texte;
}

// Reports a failed write of `chemin`, the system's error code read at once.
void noter_echec(QString* erreur, const QString& chemin, int code)
{
    if (erreur)
        *erreur = texte_echec(chemin, code);
}

bool prendre_verrou(fichiers::Verrou& verrou, const QString& chemin, QString* erreur)
{
    if (verrou.prendre())
        return true;
    noter_erreur(erreur, texte_echec_verrou(chemin));
    return false;
}

} // namespace

void regler_textes_echec(const TableCaptions& captions)
{
    QHash<int, QString>& textes = textes_echec();
    for (int n : { caption_fichier, caption_droits, caption_plein, caption_lecture_seule, caption_occupe,
             caption_autre })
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
    const bool nouveau = !QFileInfo::exists(chemin);
    if (!ouvrir_partage(f, QIODevice::ReadWrite | QIODevice::Unbuffered) || !trouver_fin(f, fin, dernier)) {
        noter_echec(erreur, chemin, errno);
        return false;
    }
    if (nouveau)
        fichiers::appliquer_droits(chemin);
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
        noter_echec(erreur, chemin, errno);
        f.resize(fin);
        f.close();
        return false;
    }
    f.close();
    if (f.error() != QFileDevice::NoError) {
        noter_echec(erreur, chemin, errno);
        // The close itself failed: what reached the file is uncertain, so it is cut back too.
        QFile::resize(chemin, fin);
        return false;
    }
    return true;
}

} // namespace

bool ajouter_lignes(const QString& chemin, const QStringList& lignes, QString* erreur, const QStringList& entete)
{
    const QString reel = fichiers::chercher_chemin(chemin);
    fichiers::Verrou verrou(reel);
    if (!prendre_verrou(verrou, reel, erreur))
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
        errno = 0;
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            noter_echec(erreur, cible, errno);
            return false;
        }
        errno = 0;
        if (f.write(octets) != octets.size() || !fichiers::forcer_sur_disque(f)) {
            // The system's code when there is one; a write cut short without one is told from
            // the disk itself.
            noter_echec(erreur, cible, errno);
            f.cancelWriting();
            return false;
        }
        if (f.commit()) {
            // The new file is this account's: the class's group and rights, as the old one had.
            fichiers::appliquer_droits(cible);
            return true;
        }
        noter_echec(erreur, cible, fichiers::derniere_erreur_systeme());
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
    if (!prendre_verrou(verrou, reel, erreur))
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
    if (!prendre_verrou(verrou, reel, erreur))
        return false;
    // Read afresh under the lock: what was read before may have changed since.
    std::optional<QByteArray> contenu;
    {
        QFile f(reel);
        if (ouvrir_partage(f, QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            QByteArray octets;
            if (!lire_jusqu_au_bout(f, octets)) {
                noter_echec(erreur, reel, errno);
                return false;
            }
            contenu = std::move(octets);
        } else if (QFileInfo::exists(reel)) {
            noter_echec(erreur, reel, errno);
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
    if (!prendre_verrou(verrou, reel, erreur))
        return false;
    QFile f(reel);
    if (!f.remove() && f.exists()) {
        noter_echec(erreur, reel, errno);
        return false;
    }
    return true;
}

bool ecrire_lignes(const QString& chemin, const QStringList& lignes, QString* erreur)
{
    return ecrire_octets(chemin, en_octets(lignes), erreur);
}
