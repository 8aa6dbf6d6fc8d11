#include "c_fic.h"
#include "texte_fichier.h"

#include "captions.h"
#include "platform/cp1252.h"
#include "platform/fichiers.h"
#include "platform/verrou.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QElapsedTimer>
#include <QSaveFile>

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

// A lock refused for the folder's rights or its disk says so; one held by another says who.
bool prendre_verrou(fichiers::Verrou& verrou, const QString& chemin, QString* erreur)
{
    QString tenu_par;
    if (verrou.prendre(&tenu_par))
        return true;
    const bool occupe = fichiers::cause_echec(fichiers::chemin_verrou(chemin), 0) == fichiers::CauseEchec::Autre;
    noter_erreur(erreur, occupe && !tenu_par.isEmpty() ? tenu_par : texte_echec_verrou(chemin));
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

// Opens a file of a shared folder, trying again while another computer replaces it. A network
// client may answer "no such file" to a create for about a second after another computer
// removed the file; a read of a file that is not there is told at once. The system's error
// goes to *code.
bool ouvrir_partage(QFile& f, QIODevice::OpenMode mode, int* code = nullptr)
{
    QElapsedTimer t;
    t.start();
    const bool creation = mode & QIODevice::WriteOnly;
    for (int essai = 0;; ++essai) {
        if (f.open(mode))
            return true;
        const int erreur = fichiers::derniere_erreur_systeme();
        if (code)
            *code = erreur;
        if (!fichiers::erreur_passagere(erreur) || (!creation && essai >= 4)
            || t.elapsed() >= fichiers::duree_erreur_passagere_ms)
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
// when the file turns out shorter. Reads at given places, so that no seek is needed.
bool trouver_fin(QFile& f, qint64& fin, char& dernier)
{
    const int fd = f.handle();
    const qint64 taille = fichiers::taille_actuelle(f);
    qint64 depuis = std::max<qint64>(0, taille - 1);
    for (;;) {
        char tampon[65536];
        qint64 total = 0;
        char fin_lue = 0;
        for (;;) {
            const ssize_t lu = ::pread(fd, tampon, sizeof tampon, off_t(depuis + total));
            if (lu < 0 && errno == EINTR)
                continue;
            if (lu < 0)
                return false;
            if (lu == 0)
                break;
            total += lu;
            fin_lue = tampon[lu - 1];
            // A short read of a plain file is its end: no other writer appends under our lock.
            if (std::size_t(lu) < sizeof tampon)
                break;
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

void noter_reprises(QString* erreur, const QString& chemin)
{
    noter_erreur(erreur, fichiers::texte_erreur_systeme(EBUSY) + QStringLiteral(" : ") + chemin);
}

// Opens the file to append to, under its lock: the name as given when such a file exists,
// else another spelling of it, else a new file of the name as given. In append mode, so that
// a write that comes late (this process was frozen in it) lands after the lines written
// meanwhile, never over them.
bool ouvrir_pour_ajout(QFile& f, const QString& chemin)
{
    const QIODevice::OpenMode mode = QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered;
    f.setFileName(chemin);
    if (f.open(mode | QIODevice::ExistingOnly))
        return true;
    if (fichiers::derniere_erreur_systeme() == ENOENT) {
        const QString autre = fichiers::chercher_autre_graphie(chemin);
        if (!autre.isEmpty())
            f.setFileName(autre);
    }
    return ouvrir_partage(f, mode);
}

enum class Ajout { Ecrit, Echec, PerduAvant, Incertain };

// Under the lock: appends at the real end, closing an unfinished last line first. A failure
// cuts the file back to what it held. The lock is checked just before the write, and again
// once it reached the disk: a write that came late went to the copy a waiter set aside, or
// after the lines written meanwhile.
Ajout ajouter_sous_verrou(const QString& chemin, const QByteArray& lignes, const QByteArray& entete,
    fichiers::Verrou& verrou, QString* erreur)
{
    QFile f;
    qint64 fin = 0;
    char dernier = 0;
    if (!ouvrir_pour_ajout(f, chemin) || !trouver_fin(f, fin, dernier)) {
        noter_echec(erreur, f.fileName(), errno);
        return Ajout::Echec;
    }
    // A new file (or an empty one) gets the class's rights; no extra look at the disk.
    if (fin == 0)
        fichiers::appliquer_droits(f.fileName());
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
    if (!verrou.encore_a_moi())
        return Ajout::PerduAvant;
    errno = 0;
    const bool ecrit = f.write(octets) == octets.size() && fichiers::forcer_sur_disque(f);
    if (!ecrit) {
        noter_echec(erreur, f.fileName(), errno);
        // Cut back only while nobody else can have written after us.
        if (verrou.encore_a_moi())
            f.resize(fin);
        f.close();
        return Ajout::Echec;
    }
    const QString reel = f.fileName();
    f.close();
    if (f.error() != QFileDevice::NoError) {
        noter_echec(erreur, chemin, errno);
        // The close itself failed: what reached the file is uncertain, so it is cut back too.
        if (verrou.encore_a_moi())
            QFile::resize(reel, fin);
        return Ajout::Echec;
    }
    return verrou.encore_a_moi() ? Ajout::Ecrit : Ajout::Incertain;
}

// How often an operation whose lock was taken over is done again before it is given up.
constexpr int reprises_max = 5;

} // namespace

bool ajouter_lignes(
    const QString& chemin, const QStringList& lignes, QString* erreur, const QStringList& entete)
{
    // Made before the lock is taken, so that it is held for the writing alone. The lock's name
    // is the same for every spelling of the file's: the spelling is looked up under it.
    const QByteArray octets = en_octets(lignes);
    const QByteArray tete = en_octets(entete);
    for (int reprise = 0; reprise < reprises_max; ++reprise) {
        {
            fichiers::Verrou verrou(chemin);
            if (!prendre_verrou(verrou, chemin, erreur))
                return false;
            switch (ajouter_sous_verrou(chemin, octets, tete, verrou, erreur)) {
            case Ajout::Ecrit:
                return true;
            case Ajout::Echec:
                return false;
            case Ajout::PerduAvant:
                continue; // nothing written: again, under a new lock
            case Ajout::Incertain:
                break;
            }
        }
        // Written while the lock was being taken over (this computer was frozen): the lines
        // may be in the file, or in one that another computer then replaced. Read again under
        // a new lock; written again only if they are not there.
        fichiers::Verrou verrou(chemin);
        if (!prendre_verrou(verrou, chemin, erreur))
            return false;
        QFile f(fichiers::chercher_chemin(chemin));
        QByteArray contenu;
        if (ouvrir_partage(f, QIODevice::ReadOnly | QIODevice::Unbuffered) && lire_jusqu_au_bout(f, contenu)
            && contenu.contains(octets))
            return true;
    }
    noter_reprises(erreur, chemin);
    return false;
}

namespace {

enum class Remplacement { Ecrit, Echec, PerduAvant };

// Writes the new file beside the old one, then, once every byte reached the disk and the lock
// (when there is one) is checked still ours, puts it in the old one's place.
Remplacement remplacer(const QString& cible, const QByteArray& octets, QString* erreur, fichiers::Verrou* verrou)
{
    for (int essai = 0;; ++essai) {
        // Unbuffered, so that a full disk shows in write() itself: a buffered write error only
        // comes out inside commit(), which does not report it and would put an empty or cut
        // file in place of the old one.
        QSaveFile f(cible);
        errno = 0;
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            noter_echec(erreur, cible, errno);
            return Remplacement::Echec;
        }
        errno = 0;
        if (f.write(octets) != octets.size() || !fichiers::forcer_sur_disque(f)) {
            // The system's code when there is one; a write cut short without one is told from
            // the disk itself.
            noter_echec(erreur, cible, errno);
            f.cancelWriting();
            return Remplacement::Echec;
        }
        if (verrou && !verrou->encore_a_moi()) {
            f.cancelWriting();
            return Remplacement::PerduAvant;
        }
        if (f.commit()) {
            // The new file is this account's: the class's group and rights, as the old one had.
            fichiers::appliquer_droits(cible);
            return Remplacement::Ecrit;
        }
        noter_echec(erreur, cible, fichiers::derniere_erreur_systeme());
        // A rename refused for a moment (another computer replacing the same file) is tried again.
        if (essai >= 3 || !fichiers::erreur_passagere(fichiers::derniere_erreur_systeme()))
            return Remplacement::Echec;
        fichiers::patienter(essai);
    }
}


} // namespace

bool ecrire_octets(const QString& chemin, const QByteArray& octets, QString* erreur)
{
    return remplacer(fichiers::chercher_chemin(chemin), octets, erreur, nullptr) == Remplacement::Ecrit;
}

bool remplacer_partage(const QString& chemin, const QByteArray& octets, QString* erreur)
{
    const QString reel = fichiers::chercher_chemin(chemin);
    for (int reprise = 0; reprise < reprises_max; ++reprise) {
        fichiers::Verrou verrou(reel);
        if (!prendre_verrou(verrou, reel, erreur))
            return false;
        const Remplacement r = remplacer(reel, octets, erreur, &verrou);
        if (r != Remplacement::PerduAvant)
            return r == Remplacement::Ecrit;
    }
    noter_reprises(erreur, reel);
    return false;
}

bool remplacer_lignes_partage(const QString& chemin, const QStringList& lignes, QString* erreur)
{
    return remplacer_partage(chemin, en_octets(lignes), erreur);
}

bool modifier_partage(const QString& chemin,
    const std::function<bool(std::optional<QByteArray>& contenu, QString* erreur)>& changer, QString* erreur)
{
    const QString reel = fichiers::chercher_chemin(chemin);
    for (int reprise = 0; reprise < reprises_max; ++reprise) {
        fichiers::Verrou verrou(reel);
        if (!prendre_verrou(verrou, reel, erreur))
            return false;
        // Read afresh under the lock: what was read before may have changed since.
        std::optional<QByteArray> contenu;
        {
            QFile f(reel);
            int code = 0;
            if (ouvrir_partage(f, QIODevice::ReadOnly | QIODevice::Unbuffered, &code)) {
                QByteArray octets;
                if (!lire_jusqu_au_bout(f, octets)) {
                    noter_echec(erreur, reel, errno);
                    return false;
                }
                contenu = std::move(octets);
            } else if (code != ENOENT) {
                noter_echec(erreur, reel, code);
                return false;
            }
        }
        if (!changer(contenu, erreur))
            return false;
        if (!contenu)
            return true;
        const Remplacement r = remplacer(reel, *contenu, erreur, &verrou);
        if (r != Remplacement::PerduAvant)
            return r == Remplacement::Ecrit;
    }
    noter_reprises(erreur, reel);
    return false;
}

bool supprimer_partage(const QString& chemin, QString* erreur)
{
    const QString reel = fichiers::chercher_chemin(chemin);
    for (int reprise = 0; reprise < reprises_max; ++reprise) {
        // The lock needs nothing written: this works on a full disk too.
        fichiers::Verrou verrou(reel);
        if (!prendre_verrou(verrou, reel, erreur))
            return false;
        if (!verrou.encore_a_moi())
            continue;
        if (::unlink(QFile::encodeName(reel).constData()) == 0 || errno == ENOENT)
            return true;
        noter_echec(erreur, reel, errno);
        return false;
    }
    noter_reprises(erreur, reel);
    return false;
}

bool ecrire_lignes(const QString& chemin, const QStringList& lignes, QString* erreur)
{
    return ecrire_octets(chemin, en_octets(lignes), erreur);
}
