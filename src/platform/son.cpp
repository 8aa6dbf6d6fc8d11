#include "son.h"

#include <QAudioDevice>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <QtEndian>

namespace {

int lectures = 0;

QSoundEffect* effet()
{
    static QSoundEffect* e = new QSoundEffect();
    return e;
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
    if (!f.open(QIODevice::ReadOnly))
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

void jouer(const QString& chemin, int mode)
{
    const int duree = duree_wav_ms(chemin);
    if (duree < 0)
        return;
    ++lectures;
    if (QMediaDevices::audioOutputs().isEmpty())
        return;
    QSoundEffect* e = effet();
    e->stop();
    e->setSource(QUrl::fromLocalFile(QFileInfo(chemin).absoluteFilePath()));
    e->play();
    if (mode != 0)
        return;
    // Wait for the end, bounded by the file's own length in case the device never reports it.
    QEventLoop boucle;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, &boucle, &QEventLoop::quit);
    QObject::connect(e, &QSoundEffect::playingChanged, &boucle, [&boucle, e]() {
        if (!e->isPlaying())
            boucle.quit();
    });
    limite.start(duree + 400);
    boucle.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace son
