// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// Loading a very long caption file, against reading its lines: the load must grow with the
// file's length, not with its square.
#include "common/c_fic.h"
#include "common/captions.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

int main()
{
    QTemporaryDir d;
    std::printf("%10s %12s %12s %8s\n", "lines", "read ms", "load ms", "ratio");
    for (int n : { 25000, 50000, 100000, 200000 }) {
        const QString chemin = d.filePath(QStringLiteral("ZUMI%1.TXT").arg(n));
        QFile f(chemin);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        for (int i = 0; i < n; ++i)
            f.write(QByteArray::number(1 + (i * 7919) % 999) + " Légende numéro " + QByteArray::number(i)
                + "\r\n");
        f.close();
        // Both start far above any timing, so the first qMin takes the measured value; each keeps
        // the best of five trials.
        qint64 lire = 1e18, charger = 1e18;
        for (int essai = 0; essai < 5; ++essai) {
            QElapsedTimer t;
            t.start();
            const auto lignes = lire_lignes(chemin);
            lire = qMin(lire, t.nsecsElapsed());
            t.restart();
            TableCaptions table;
            table.charger_captions(chemin);
            charger = qMin(charger, t.nsecsElapsed());
            // A failed read or any count other than one entry per written line ends the run with
            // 1.
            if (!lignes || table.entrees().size() != n)
                return 1;
        }
        // Since n doubles from row to row, a load that is linear in the file's length keeps this
        // ratio about constant.
        std::printf(
            "%10d %12.1f %12.1f %8.2f\n", n, lire / 1e6, charger / 1e6, double(charger) / double(lire));
    }
    return 0;
}
