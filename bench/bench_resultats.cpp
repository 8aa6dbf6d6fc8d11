// Reading a results file of 500 lines and sorting it on each column, against the floor: the
// file's bytes read, split into lines and sorted on the same key as bytes.
#include "results/fichier_resultats.h"
#include "results/ligne_resultat.h"

#include <QByteArrayList>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

qint64 plancher(const QString& chemin, int colonne)
{
    QElapsedTimer t;
    t.start();
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray octets = f.readAll();
    QByteArrayList lignes = octets.split('\n');
    for (QByteArray& l : lignes)
        if (l.endsWith('\r'))
            l.chop(1);
    if (!lignes.isEmpty() && lignes.last().isEmpty())
        lignes.removeLast();
    std::sort(lignes.begin(), lignes.end(), [colonne](const QByteArray& a, const QByteArray& b) {
        const qsizetype c = colonne - 1;
        const QByteArrayView ka = a.size() > c ? QByteArrayView(a).sliced(c) : QByteArrayView();
        const QByteArrayView kb = b.size() > c ? QByteArrayView(b).sliced(c) : QByteArrayView();
        return kb < ka;
    });
    return t.nsecsElapsed();
}

qint64 programme(const QString& chemin, int colonne)
{
    QElapsedTimer t;
    t.start();
    const auto lignes = lire_resultats(chemin);
    const QStringList triees = trier_liste(*lignes, colonne);
    return triees.size() == max_lignes_liste ? t.nsecsElapsed() : -1;
}

} // namespace

int main()
{
    QTemporaryDir d;
    const QString chemin = d.filePath(QStringLiteral("ZUM_0001.DAT"));
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    const char* titres[] = { "Les capitales d'Europe", "Animaux en anglais", "Contraires", "Départements",
                             "Être au présent", "Table de 7", "Masculin et féminin" };
    for (int i = 0; i < max_lignes_liste; ++i) {
        const int n = (i * 7919) % 997;
        const QString date = QStringLiteral("2%1-%2-%3").arg(4 + n % 3).arg(1 + n % 12, 2, 10, QLatin1Char('0'))
                                 .arg(1 + n % 28, 2, 10, QLatin1Char('0'));
        f.write(ligne_resultat(date, QString::fromUtf8(titres[n % 7]), 12, n % 13, n % 5, n % 9, 30 + n).toLatin1()
            + "\r\n");
    }
    f.close();
    std::printf("%8s %12s %12s %8s\n", "column", "floor us", "ZUMI us", "ratio");
    for (int colonne : colonnes_tri) {
        qint64 p = 1e18, z = 1e18;
        for (int essai = 0; essai < 200; ++essai) {
            p = qMin(p, plancher(chemin, colonne));
            z = qMin(z, programme(chemin, colonne));
        }
        std::printf("%8d %12.1f %12.1f %8.2f\n", colonne, p / 1e3, z / 1e3, double(z) / double(p));
    }
    return 0;
}
