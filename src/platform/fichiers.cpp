// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "fichiers.h"

#include "verrou.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSemaphore>
#include <QThreadPool>
#include <QTemporaryDir>
#include <algorithm>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <QFile>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace fichiers {

QString joindre(const QString& dossier, const QString& nom)
{
    if (dossier.isEmpty() || dossier.endsWith(QLatin1Char('/')))
        return dossier + nom;
    return dossier + QLatin1Char('/') + nom;
}

namespace {

    QString dossier_lu(const QString& dossier)
    {
        return dossier.isEmpty() ? QStringLiteral(".") : dossier;
    }

    // Of two spellings of one name, the one kept: the lower in code order, whatever order
    // the system lists them in.
    void retenir(QString& retenu, const QString& nom)
    {
        if (retenu.isNull() || nom < retenu)
            retenu = nom;
    }

    QStringList filtrer(const QStringList& noms, const QString& motif, bool trier)
    {
        const QRegularExpression filtre(QRegularExpression::wildcardToRegularExpression(motif),
            QRegularExpression::CaseInsensitiveOption);
        QStringList retenus;
        for (const QString& n : noms)
            // A lock file of a shared folder is never one of the files listed.
            if (filtre.match(n).hasMatch() && !est_nom_verrou(n))
                retenus.append(n);
        if (trier)
            std::sort(retenus.begin(), retenus.end(), [](const QString& a, const QString& b) {
                const int c = a.compare(b, Qt::CaseInsensitive);
                return c != 0 ? c < 0 : a < b;
            });
        return retenus;
    }

} // namespace

namespace {

    // One pass over the folder, unsorted: sorting a large folder cost more than reading it.
    QString autre_graphie(const QString& dossier, const QString& nom)
    {
        QString trouve;
        QDirIterator it(
            dossier_lu(dossier), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            const QString n = it.fileName();
            if (n.compare(nom, Qt::CaseInsensitive) == 0)
                retenir(trouve, n);
        }
        return trouve;
    }

} // namespace

QString chercher(const QString& dossier, const QString& nom)
{
    const QString exact = joindre(dossier, nom);
    if (nom.isEmpty() || QFileInfo::exists(exact))
        return exact;
    const QString trouve = autre_graphie(dossier, nom);
    return trouve.isNull() ? exact : joindre(dossier, trouve);
}

QString chercher_autre_graphie(const QString& chemin)
{
    const qsizetype barre = chemin.lastIndexOf(QLatin1Char('/'));
    const QString dossier = chemin.left(barre + 1);
    const QString trouve = autre_graphie(dossier, chemin.mid(barre + 1));
    return trouve.isNull() ? QString() : joindre(dossier, trouve);
}

Instantane::Instantane(const QString& dossier)
    : chemin(dossier)
{
    QDirIterator it(
        dossier_lu(dossier), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString n = it.fileName();
        retenir(par_nom[n.toCaseFolded()], n);
        exacts.insert(n);
        if (it.fileInfo().isFile()) {
            fichiers_simples.append(n);
            simples.insert(n);
        }
    }
}

bool Instantane::contient(const QString& nom) const
{
    return par_nom.contains(nom.toCaseFolded());
}

bool Instantane::est_fichier(const QString& nom) const
{
    const QString trouve = chercher(nom);
    return simples.contains(trouve.mid(trouve.lastIndexOf(QLatin1Char('/')) + 1));
}

QString Instantane::chercher(const QString& nom) const
{
    if (nom.isEmpty())
        return joindre(chemin, nom);
    const auto trouve = par_nom.constFind(nom.toCaseFolded());
    if (trouve == par_nom.constEnd())
        return joindre(chemin, nom);
    // The exact spelling when the folder has it, as a direct lookup would find it.
    if (*trouve != nom && exacts.contains(nom))
        return joindre(chemin, nom);
    return joindre(chemin, *trouve);
}

QStringList Instantane::lister(const QString& motif, bool trier) const
{
    return filtrer(fichiers_simples, motif, trier);
}

QString chercher_chemin(const QString& chemin)
{
    const int barre = int(chemin.lastIndexOf(QLatin1Char('/')));
    if (barre < 0)
        return chercher(QString(), chemin);
    return chercher(chemin.left(barre + 1), chemin.mid(barre + 1));
}

QStringList lister(const QString& dossier, const QString& motif, bool trier)
{
    const QDir d(dossier);
    if (!d.exists())
        return {};
    // Sorted below, if at all: letting QDir sort as well would pay for it twice on a large folder.
    return filtrer(d.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted), motif, trier);
}

namespace {

    int ouvrir_lecture(const QString& chemin, int* code_systeme)
    {
        // Never waits on a FIFO, never follows a link planted in the class folder.
        const int fd = ouvrir(chemin, O_RDONLY);
        if (fd < 0 && code_systeme)
            *code_systeme = errno;
        return fd;
    }

} // namespace

std::optional<QByteArray> lire_debut(const QString& chemin, qsizetype taille_max, int* code_systeme)
{
    const int fd = ouvrir_lecture(chemin, code_systeme);
    if (fd < 0)
        return std::nullopt;
    QByteArray octets(taille_max, Qt::Uninitialized);
    qsizetype lus = 0;
    bool echec = false;
    while (lus < taille_max) {
        const ssize_t n = ::read(fd, octets.data() + lus, std::size_t(taille_max - lus));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            echec = n < 0;
            break;
        }
        const char* debut = octets.constData() + lus;
        lus += n;
        if (std::memchr(debut, '\n', std::size_t(n)) || std::memchr(debut, '\r', std::size_t(n)))
            break;
    }
    if (echec && code_systeme)
        *code_systeme = errno;
    ::close(fd);
    if (echec)
        return std::nullopt;
    octets.truncate(lus);
    return octets;
}

bool ouvrable(const QString& chemin, int* code_systeme)
{
    const int fd = ouvrir_lecture(chemin, code_systeme);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

std::optional<QByteArray> lire_tout(const QString& chemin, int* code_systeme)
{
    const int fd = ouvrir_lecture(chemin, code_systeme);
    if (fd < 0)
        return std::nullopt;
    struct stat etat { };
    if (::fstat(fd, &etat) != 0) {
        if (code_systeme)
            *code_systeme = errno;
        ::close(fd);
        return std::nullopt;
    }
    // Room for one byte more than the size known: a file that grew meanwhile is read on to
    // its end; the usual file takes one read and the read that finds the end.
    QByteArray octets(qsizetype(etat.st_size) + 1, Qt::Uninitialized);
    qsizetype lus = 0;
    for (;;) {
        if (lus == octets.size())
            octets.resize(octets.size() * 2);
        const ssize_t n = ::read(fd, octets.data() + lus, std::size_t(octets.size() - lus));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (code_systeme)
                *code_systeme = errno;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        lus += n;
    }
    ::close(fd);
    octets.truncate(lus);
    return octets;
}

void en_parallele(const QList<std::function<void()>>& taches)
{
    if (taches.isEmpty())
        return;
    // Threads that wait on the network, not on the processor: more of them than processors.
    static QThreadPool* const reserve = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(8);
        p->setExpiryTimeout(5000);
        return p;
    }();
    // A task no thread is free for runs here: never queued behind tasks that wait themselves.
    QSemaphore finies;
    int lancees = 0;
    for (qsizetype i = 1; i < taches.size(); ++i) {
        if (reserve->tryStart([&taches, &finies, i] {
                taches.at(i)();
                finies.release();
            }))
            ++lancees;
        else
            taches.at(i)();
    }
    taches.first()();
    finies.acquire(lancees);
}

QString dossier_temporaire()
{
    QString t = QDir::tempPath();
    if (!t.endsWith(QLatin1Char('/')))
        t += QLatin1Char('/');
    return t;
}

namespace {

    // A folder that only this account can enter, and that is not a link planted by another one.
    bool dossier_a_soi(const QString& chemin)
    {
        struct stat etat { };
        if (::lstat(QFile::encodeName(chemin).constData(), &etat) != 0)
            return false;
        return S_ISDIR(etat.st_mode) && etat.st_uid == ::geteuid() && (etat.st_mode & 0077) == 0;
    }

QString nom_dossier_prive()
{
    // One name per account, so that printing again replaces the earlier document.
    return dossier_temporaire() + QStringLiteral("zumi-") + QString::number(::geteuid());
}

} // namespace

QString dossier_prive()
{
    const QString temporaire = dossier_temporaire();
    const QString chemin = nom_dossier_prive();
    ::mkdir(QFile::encodeName(chemin).constData(), 0700);
    if (dossier_a_soi(chemin))
        return chemin + QLatin1Char('/');
    // That name is taken by something else: a folder with an unguessable name, kept for the run.
    static QString secours;
    if (secours.startsWith(temporaire) && dossier_a_soi(secours))
        return secours + QLatin1Char('/');
    QTemporaryDir nouveau(temporaire + QStringLiteral("zumi-XXXXXX"));
    if (!nouveau.isValid() || !dossier_a_soi(nouveau.path()))
        return QString();
    nouveau.setAutoRemove(false);
    secours = nouveau.path();
    return secours + QLatin1Char('/');
}

void retirer_copies(std::chrono::seconds age)
{
    const QString dossier = nom_dossier_prive();
    if (!dossier_a_soi(dossier))
        return;
    const std::time_t limite = std::time(nullptr) - age.count();
    // Hidden files are the word processor's own (its lock while a copy is open).
    const QStringList noms = QDir(dossier).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& nom : noms) {
        const QByteArray chemin = QFile::encodeName(joindre(dossier, nom));
        struct stat etat { };
        if (::lstat(chemin.constData(), &etat) == 0 && S_ISREG(etat.st_mode) && etat.st_mtime <= limite)
            ::unlink(chemin.constData());
    }
}

CauseEchec cause_echec(const QString& chemin, int code)
{
    switch (code) {
    case EACCES:
    case EPERM:
        return CauseEchec::Droits;
    case ENOSPC:
    case EDQUOT:
        return CauseEchec::DisquePlein;
    case EROFS:
        return CauseEchec::LectureSeule;
    case ELOOP:
    case EISDIR:
    case ENXIO:
    case EMLINK:
        return CauseEchec::PasUnFichier;
    default:
        break;
    }
    // The error was lost on the way (a check made by the toolkit, a write cut short): ask the
    // file and its folder.
    const QString dossier = QFileInfo(chemin).absolutePath();
    const QByteArray nom_dossier = QFile::encodeName(dossier);
    struct statvfs disque { };
    const bool disque_lu = ::statvfs(nom_dossier.constData(), &disque) == 0;
    if (disque_lu && (disque.f_flag & ST_RDONLY))
        return CauseEchec::LectureSeule;
    if (::faccessat(AT_FDCWD, nom_dossier.constData(), W_OK | X_OK, AT_EACCESS) != 0 && errno == EACCES)
        return CauseEchec::Droits;
    const QByteArray nom = QFile::encodeName(chemin);
    if (::faccessat(AT_FDCWD, nom.constData(), W_OK, AT_EACCESS) != 0 && errno == EACCES)
        return CauseEchec::Droits;
    if (disque_lu && (::geteuid() == 0 ? disque.f_bfree : disque.f_bavail) == 0)
        return CauseEchec::DisquePlein;
    return CauseEchec::Autre;
}

} // namespace fichiers
