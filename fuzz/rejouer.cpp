// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// Without libFuzzer: runs the harness once on every file of the folders or files given.
#include "commun_fuzz.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

// Each input goes through the same entry point libFuzzer would call; the exit code is 1 when a
// file cannot be opened or when nothing was replayed.
int main(int argc, char** argv)
{
    int n = 0;
    for (int a = 1; a < argc; ++a) {
        const QString argument = QString::fromLocal8Bit(argv[a]);
        QStringList fichiers;
        if (QFileInfo(argument).isDir()) {
            QDirIterator it(argument, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                fichiers << it.next();
            // Sorted so a folder is replayed in the same order on each run, whatever order the
            // walk yields.
            fichiers.sort();
        } else {
            fichiers << argument;
        }
        for (const QString& chemin : fichiers) {
            QFile f(chemin);
            // One unreadable file ends the whole run at once, before any later argument is tried.
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(chemin));
                return 1;
            }
            const QByteArray octets = f.readAll();
            LLVMFuzzerTestOneInput(
                reinterpret_cast<const uint8_t*>(octets.constData()), size_t(octets.size()));
            ++n;
        }
    }
    std::printf("%d inputs replayed\n", n);
    // No arguments or only empty folders give zero inputs, which counts as failure.
    return n > 0 ? 0 : 1;
}
