#include "verrou.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QThread>
#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace fichiers {

namespace {

    DelaisVerrou delais_courants;

    const QByteArray marque = QByteArrayLiteral("ZUMI-verrou");

    std::optional<QByteArray> lire_verrou(const QString& chemin)
    {
        QFile f(chemin);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return std::nullopt;
        QByteArray octets;
        char tampon[512];
        qint64 lu;
        while ((lu = f.read(tampon, sizeof tampon)) > 0 && octets.size() < 4096)
            octets.append(tampon, lu);
        return octets;
    }

} // namespace

DelaisVerrou delais_verrou()
{
    return delais_courants;
}

void regler_delais_verrou(const DelaisVerrou& delais)
{
    delais_courants = delais;
}

QString chemin_verrou(const QString& chemin_fichier)
{
    const qsizetype barre = chemin_fichier.lastIndexOf(QLatin1Char('/'));
    const QString dossier = chemin_fichier.left(barre + 1);
    return dossier + QLatin1Char('.') + chemin_fichier.mid(barre + 1).toUpper() + QStringLiteral(".lck");
}

bool est_nom_verrou(const QString& nom)
{
    return nom.startsWith(QLatin1Char('.'))
        && (nom.endsWith(QStringLiteral(".lck")) || nom.contains(QStringLiteral(".lck.")));
}

Verrou::Verrou(const QString& chemin_fichier)
    : chemin(chemin_verrou(chemin_fichier))
{
    // Who holds it, so that a lock of a stopped process of this computer is known as such,
    // and a number drawn for this taking alone, so that two takings never look the same.
    signature = marque + '\n' + QByteArray::number(QCoreApplication::applicationPid()) + '\n'
        + QSysInfo::bootUniqueId() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n'
        + QByteArray::number(QRandomGenerator::system()->generate64(), 16) + '\n';
}

Verrou::~Verrou()
{
    rendre();
}

bool Verrou::essayer()
{
    // Exclusive create, which the server decides: the one test that holds across computers.
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        code_erreur = errno;
        texte_erreur = qt_error_string(code_erreur) + QStringLiteral(" : ") + chemin;
        return false;
    }
    bool ecrit = ::write(fd, signature.constData(), size_t(signature.size())) == signature.size();
    ecrit = (::close(fd) == 0) && ecrit;
    if (!ecrit) {
        code_erreur = errno;
        texte_erreur = qt_error_string(code_erreur) + QStringLiteral(" : ") + chemin;
        ::unlink(QFile::encodeName(chemin).constData());
        return false;
    }
    return true;
}

bool Verrou::perime(const QByteArray& contenu) const
{
    // Only a process of this very boot of this computer can be known to be gone.
    const QList<QByteArray> lignes = contenu.split('\n');
    if (lignes.size() < 3 || lignes.at(0) != marque || lignes.at(2) != QSysInfo::bootUniqueId()
        || lignes.at(2).isEmpty())
        return false;
    bool ok = false;
    const qint64 pid = lignes.at(1).toLongLong(&ok);
    if (!ok || pid <= 0)
        return false;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

void Verrou::retirer_perime(const QByteArray& vu)
{
    // Set aside under a name of our own first: if, in between, the stale lock was removed by
    // another and a new one taken, that new one is put back rather than lost.
    const QString de_cote = chemin + QLatin1Char('.')
        + QString::number(QRandomGenerator::system()->generate64(), 16) + QStringLiteral(".old");
    if (std::rename(QFile::encodeName(chemin).constData(), QFile::encodeName(de_cote).constData()) != 0)
        return;
    const std::optional<QByteArray> contenu = lire_verrou(de_cote);
    if (contenu && *contenu == vu) {
        QFile::remove(de_cote);
        return;
    }
    if (!QFileInfo::exists(chemin)
        && std::rename(QFile::encodeName(de_cote).constData(), QFile::encodeName(chemin).constData()) == 0)
        return;
    QFile::remove(de_cote);
}

bool Verrou::prendre(QString* erreur)
{
    if (pris)
        return true;
    const DelaisVerrou d = delais_courants;
    QElapsedTimer attente;
    attente.start();
    QElapsedTimer inchange;
    std::optional<QByteArray> vu;
    int refus = 0;
    for (int essai = 0;; ++essai) {
        if (essayer()) {
            pris = true;
            return true;
        }
        if (code_erreur == EEXIST) {
            refus = 0;
            if (const std::optional<QByteArray> contenu = lire_verrou(chemin)) {
                if (perime(*contenu)) {
                    retirer_perime(*contenu);
                    continue;
                }
                if (!vu || *contenu != *vu) {
                    vu = contenu;
                    inchange.start();
                } else if (inchange.elapsed() >= d.perime_ms) {
                    retirer_perime(*vu);
                    vu.reset();
                    continue;
                }
            }
        } else if (++refus >= 5) {
            // Not a lock held by another: a folder that cannot be written, or gone.
            if (erreur)
                *erreur = texte_erreur;
            return false;
        }
        if (attente.elapsed() >= d.attente_ms) {
            if (erreur)
                *erreur = QStringLiteral("Le fichier est occupé par un autre ordinateur : ") + chemin;
            return false;
        }
        patienter(essai);
    }
}

void Verrou::rendre()
{
    if (!pris)
        return;
    pris = false;
    // A lock that is no longer ours (taken over as stale while we were stopped) is not removed.
    const std::optional<QByteArray> contenu = lire_verrou(chemin);
    if (contenu && *contenu == signature)
        QFile::remove(chemin);
}

bool forcer_sur_disque(QFileDevice& f)
{
    const int fd = f.handle();
    if (fd < 0)
        return false;
    if (::fsync(fd) == 0)
        return true;
    // A file system that has nothing to sync (or cannot) loses nothing by it.
    return errno == EINVAL || errno == ENOTSUP;
}

qint64 taille_actuelle(QFileDevice& f)
{
    const int fd = f.handle();
    if (fd < 0)
        return -1;
    struct statx etat {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_SIZE, &etat) == 0)
        return qint64(etat.stx_size);
    struct stat simple {};
    return ::fstat(fd, &simple) == 0 ? qint64(simple.st_size) : -1;
}

bool erreur_passagere(int code)
{
    return code == ENOENT || code == EEXIST || code == EBUSY || code == EAGAIN || code == EINTR
        || code == ESTALE;
}

int derniere_erreur_systeme()
{
    return errno;
}

void patienter(int essai)
{
    // Short waits: a lock is held for a few milliseconds, and a computer that waits longer
    // than that between tries lets the others take it again and again before it.
    const int base = std::min(1 + essai, 8);
    QThread::msleep(ulong(base + int(QRandomGenerator::global()->bounded(base + 1))));
}

} // namespace fichiers
