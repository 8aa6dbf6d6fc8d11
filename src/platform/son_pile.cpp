// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The sound stack, kept in a module of its own: loading the system's audio libraries costs more
// than the rest of start-up, so the program loads this module only once its window is shown.
#include <QAudioDevice>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace {

QSoundEffect* effet()
{
    static QSoundEffect* e = new QSoundEffect();
    return e;
}

} // namespace

extern "C" {

// Connects to the sound server and makes the player ready, so the first sound starts at once.
// Main thread only.
Q_DECL_EXPORT void zumi_son_prechauffer()
{
    if (!QMediaDevices::audioOutputs().isEmpty())
        effet();
}

Q_DECL_EXPORT bool zumi_son_sortie_presente()
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

// Plays the file; mode 0 waits for its end, bounded by `duree_ms` plus a margin in case the
// device never reports it, handling no user input meanwhile.
Q_DECL_EXPORT void zumi_son_jouer(const QString* chemin, int mode, int duree_ms)
{
    QSoundEffect* e = effet();
    e->stop();
    e->setSource(QUrl::fromLocalFile(QFileInfo(*chemin).absoluteFilePath()));
    e->play();
    if (mode != 0)
        return;
    QEventLoop boucle;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, &boucle, &QEventLoop::quit);
    QObject::connect(e, &QSoundEffect::playingChanged, &boucle, [&boucle, e]() {
        if (!e->isPlaying())
            boucle.quit();
    });
    limite.start(duree_ms + 400);
    boucle.exec(QEventLoop::ExcludeUserInputEvents);
}
}
