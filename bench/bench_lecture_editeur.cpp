// The editor's readers on long inputs, against reading the file's bytes: each must grow with
// the input's length, not with its square. Inputs: a list of quoted fields full of doubled
// quotes, tabs and line breaks; one field of quotes alone; a one-line exercise; UTF-16.
#include "common/c_fic.h"
#include "editor/lecture_editeur.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

QByteArray liste(qsizetype taille)
{
    QByteArray o;
    o.reserve(taille + 100);
    for (int i = 0; o.size() < taille; ++i)
        o += "\"l'\"\"\xc5\x93uf\"\" n\xc2\xb0" + QByteArray::number(i) + "\"\t\"ligne\r\ncoup\xc3\xa9"
            + "e\"\r\n";
    return o;
}

QByteArray guillemets(qsizetype taille)
{
    return "Titre\r\nx;" + QByteArray(taille, '"') + "\r\na;b\r\n";
}

QByteArray une_ligne(qsizetype taille)
{
    return QByteArray(taille, 'a') + "\r\nchat|cat\r\n";
}

QByteArray utf16(qsizetype taille)
{
    const QString t = QString::fromUtf8(liste(taille / 2));
    return QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
}

} // namespace

int main()
{
    QTemporaryDir d;
    const std::pair<const char*, std::function<QByteArray(qsizetype)>> entrees[] = {
        { "list", liste },
        { "quotes", guillemets },
        { "one line", une_ligne },
        { "UTF-16", utf16 },
    };
    OptionsLecture options;
    options.accepter_utf8 = true;
    options.accepter_tableur = true;
    std::printf("%-9s %8s %10s %10s %8s\n", "input", "MB", "bytes ms", "read ms", "ratio");
    for (const auto& [nom, faire] : entrees)
        for (qsizetype taille : { 2500000, 5000000, 10000000 }) {
            const QString chemin = d.filePath(QStringLiteral("liste.csv"));
            QFile f(chemin);
            if (!f.open(QIODevice::WriteOnly) || f.write(faire(taille)) < taille)
                return 1;
            f.close();
            qint64 octets = 1e18, lecture = 1e18;
            for (int essai = 0; essai < 3; ++essai) {
                QElapsedTimer t;
                t.start();
                const auto brut = lire_octets(chemin);
                octets = qMin(octets, t.nsecsElapsed());
                t.restart();
                const auto l = lire_exercice_editeur_fichier(chemin, options);
                lecture = qMin(lecture, t.nsecsElapsed());
                if (!brut || !l)
                    return 1;
            }
            std::printf("%-9s %8.1f %10.1f %10.1f %8.1f\n", nom, double(taille) / 1e6, octets / 1e6,
                lecture / 1e6, double(lecture) / double(octets));
        }
    return 0;
}
