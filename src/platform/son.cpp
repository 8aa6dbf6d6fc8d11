// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "son.h"
#include "fichiers.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibrary>
#include <QThreadPool>
#include <QtEndian>
#include <mutex>

namespace {

int lectures = 0;

using FonctionPrechauffer = void (*)();
using FonctionSortie = bool (*)();
using FonctionJouer = void (*)(const QString*, int, int);

// The sound module, loaded once: in the background after the first paint, or on first use.
struct Pile {
    std::once_flag chargement;
    FonctionPrechauffer prechauffer = nullptr;
    FonctionSortie sortie_presente = nullptr;
    FonctionJouer jouer = nullptr;
    bool prechauffee = false; // main thread only
};

Pile& pile()
{
    static Pile p;
    return p;
}

// Beside the program, or in its modules/ folder where a package puts it (a shared object right
// under /usr/lib/NAME would make the package call ldconfig for a library nobody links); a build
// tree also has it where the program is built.
QStringList emplacements_module()
{
    QStringList chemins;
    if (QCoreApplication::instance())
        chemins << QCoreApplication::applicationDirPath() + QStringLiteral("/libzumi_son")
                << QCoreApplication::applicationDirPath() + QStringLiteral("/modules/libzumi_son");
#ifdef ZUMI_MODULE_SON
    chemins << QStringLiteral(ZUMI_MODULE_SON);
#endif
    return chemins;
}

// Any thread. A missing or broken module leaves the program silent, nothing more.
void charger_pile()
{
    std::call_once(pile().chargement, []() {
        for (const QString& chemin : emplacements_module()) {
            QLibrary module(chemin);
            if (!module.load())
                continue;
            const auto prechauffer
                = reinterpret_cast<FonctionPrechauffer>(module.resolve("zumi_son_prechauffer"));
            const auto sortie = reinterpret_cast<FonctionSortie>(module.resolve("zumi_son_sortie_presente"));
            const auto jouer = reinterpret_cast<FonctionJouer>(module.resolve("zumi_son_jouer"));
            if (prechauffer && sortie && jouer) {
                pile().prechauffer = prechauffer;
                pile().sortie_presente = sortie;
                pile().jouer = jouer;
                return;
            }
            module.unload();
        }
    });
}

// Main thread.
bool pile_prete()
{
    charger_pile();
    Pile& p = pile();
    if (!p.jouer)
        return false;
    if (!p.prechauffee) {
        p.prechauffee = true;
        p.prechauffer();
    }
    return true;
}

} // namespace

namespace son {

int nombre_lectures()
{
    return lectures;
}

int duree_wav_ms(const QString& chemin)
{
    QFile f(chemin);
    // A FIFO or a link put in place of a sound is no sound: never waited on, never followed.
    if (!fichiers::ouvrir(f, QIODevice::ReadOnly))
        return -1;
    const QByteArray tete = f.read(12);
    if (tete.size() < 12 || !tete.startsWith("RIFF") || tete.mid(8, 4) != "WAVE")
        return -1;
    quint32 octets_par_seconde = 0;
    while (!f.atEnd()) {
        const QByteArray morceau = f.read(8);
        if (morceau.size() < 8)
            return -1;
        const quint32 taille = qFromLittleEndian<quint32>(morceau.constData() + 4);
        if (morceau.startsWith("fmt ")) {
            const QByteArray fmt = f.read(taille);
            if (fmt.size() < 12)
                return -1;
            octets_par_seconde = qFromLittleEndian<quint32>(fmt.constData() + 8);
            if (taille % 2)
                f.read(1);
        } else if (morceau.startsWith("data")) {
            if (octets_par_seconde == 0)
                return -1;
            return int(quint64(taille) * 1000 / octets_par_seconde);
        } else if (!f.seek(f.pos() + taille + (taille % 2))) {
            return -1;
        }
    }
    return -1;
}

void preparer()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    // The libraries load on a worker thread; the player is made on the main thread afterwards.
    QThreadPool::globalInstance()->start([application]() {
        charger_pile();
        QMetaObject::invokeMethod(
            application, []() { pile_prete(); }, Qt::QueuedConnection);
    });
}

void jouer(const QString& chemin, int mode)
{
    const int duree = duree_wav_ms(chemin);
    if (duree < 0)
        return;
    ++lectures;
    if (!pile_prete() || !pile().sortie_presente())
        return;
    pile().jouer(&chemin, mode, duree);
}

} // namespace son
