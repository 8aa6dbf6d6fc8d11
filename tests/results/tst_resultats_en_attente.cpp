// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// Results kept on this computer until the class folder takes them: written out in order,
// exactly once, even when a pass died after its write landed; a folder that is gone or
// read-only keeps them waiting until it comes back.
#include "fichiers_essai.h"
#include "common/c_fic.h"
#include "results/resultats_en_attente.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <unistd.h>

using attente::Carnet;
using attente::Entree;

class tst_resultats_en_attente : public QObject {
    Q_OBJECT
private slots:
    // Two entries of one file and one of another come back as they went in, each with its own
    // number; a line the notebook cannot read (cut, edited by hand) leaves the others alone.
    void garde_et_relit()
    {
        QTemporaryDir etat;
        Carnet c(etat.path() + "/zumi");
        const QList<Entree> entrees { { {}, "/classe/_bilan/ZUM_0001.DAT", { "un" }, {}, -1 },
            { {}, "/classe/_bilan/BILAN.RTF", { "{a", "b\\par", "" }, { "{\\rtf1" }, -1 },
            { {}, "/classe/_bilan/ZUM_0001.DAT", { "deux ; été" }, {}, -1 } };
        QVERIFY(c.ajouter(entrees));
        QList<Entree> lues = c.lire();
        QCOMPARE(lues.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(!lues[i].id.isEmpty());
            lues[i].id.clear();
            QCOMPARE(lues[i], entrees[i]);
        }
        QCOMPARE(c.lignes_de("/classe/_bilan/ZUM_0001.DAT"), QStringList({ "un", "deux ; été" }));
        QCOMPARE(QFileInfo(etat.path() + "/zumi").permissions() & (QFile::ReadOther | QFile::ReadGroup),
            QFile::Permissions());
        QByteArray octets = contenu(c.chemin());
        octets.insert(octets.indexOf('\n') + 1, "abimee\tpas\n");
        ecrire(c.chemin(), octets);
        QCOMPARE(c.lire().size(), 3);
    }

    // A pass that died after its write landed and before the entry was removed: the count it
    // noted tells. Fewer occurrences than noted (the teacher deleted one meanwhile) or as many:
    // written; more: it landed, not written again.
    void exactement_une_fois_data()
    {
        QTest::addColumn<int>("avant");
        QTest::addColumn<QByteArray>("fichier");
        QTest::addColumn<QByteArray>("apres");
        QTest::addRow("jamais essaye") << -1 << QByteArray("x\r\nr\r\n") << QByteArray("x\r\nr\r\nr\r\n");
        QTest::addRow("essaye, pas arrive") << 1 << QByteArray("x\r\nr\r\n") << QByteArray("x\r\nr\r\nr\r\n");
        QTest::addRow("essaye, arrive") << 1 << QByteArray("x\r\nr\r\nr\r\n") << QByteArray("x\r\nr\r\nr\r\n");
        QTest::addRow("arrive, une autre effacee") << 2 << QByteArray("x\r\nr\r\n") << QByteArray("x\r\nr\r\nr\r\n");
        QTest::addRow("ligne plus longue qui la contient") << 0 << QByteArray("xr\r\nrr\r\n") << QByteArray("xr\r\nrr\r\nr\r\n");
    }
    void exactement_une_fois()
    {
        QFETCH(int, avant);
        QFETCH(QByteArray, fichier);
        QFETCH(QByteArray, apres);
        QTemporaryDir d;
        const QString chemin = d.filePath("ZUM_0001.DAT");
        ecrire(chemin, fichier);
        Carnet c(d.filePath("etat"));
        QVERIFY(c.ajouter({ { {}, chemin, { "r" }, {}, avant } }));
        QCOMPARE(attente::vider(c), 0);
        QCOMPARE(contenu(chemin), apres);
        QVERIFY(c.lire().isEmpty());
    }

    // The share cut off (its folder gone, or mounted read-only): everything waits, in order;
    // the entries of another folder go on. Back again: each line once, in order.
    void partage_coupe_data()
    {
        QTest::addColumn<bool>("lecture_seule");
        QTest::addRow("dossier absent") << false;
        QTest::addRow("montage en lecture seule") << true;
    }
    void partage_coupe()
    {
        QFETCH(bool, lecture_seule);
        QTemporaryDir d;
        const QString bilan = d.filePath("_bilan");
        const QString ailleurs = d.filePath("ailleurs");
        QVERIFY(QDir().mkpath(bilan) && QDir().mkpath(ailleurs));
        if (lecture_seule) {
            if (::mount(QFile::encodeName(bilan).constData(), QFile::encodeName(bilan).constData(), nullptr,
                    MS_BIND, nullptr) != 0
                || ::mount(nullptr, QFile::encodeName(bilan).constData(), nullptr,
                       MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                QSKIP("no read-only mount can be made here (not root, or no right to mount)");
        } else {
            QVERIFY(QDir().rename(bilan, bilan + ".coupe"));
        }
        const QString a = bilan + "/ZUM_0001.DAT";
        const QString b = ailleurs + "/ZUM_0002.DAT";
        attente::Envoi envoi(d.filePath("etat"), 100);
        QVERIFY(envoi.carnet().ajouter({ { {}, a, { "1" }, {}, -1 }, { {}, b, { "b" }, {}, -1 } }));
        QVERIFY(envoi.carnet().ajouter({ { {}, a, { "2" }, {}, -1 } }));
        QCOMPARE(envoi.attendre_passe(10000), 2);
        QCOMPARE(contenu(b), QByteArray("b\r\n"));
        QCOMPARE(envoi.carnet().lignes_de(a), QStringList({ "1", "2" }));
        // Back: taken on the next timed pass, without being asked.
        if (lecture_seule)
            QVERIFY(::umount(QFile::encodeName(bilan).constData()) == 0);
        else
            QVERIFY(QDir().rename(bilan + ".coupe", bilan));
        QTRY_COMPARE_WITH_TIMEOUT(envoi.en_attente(), 0, 10000);
        QCOMPARE(contenu(a), QByteArray("1\r\n2\r\n"));
        QCOMPARE(envoi.terminer(1000), 0);
        QVERIFY(envoi.carnet().lire().isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_resultats_en_attente)
#include "tst_resultats_en_attente.moc"
