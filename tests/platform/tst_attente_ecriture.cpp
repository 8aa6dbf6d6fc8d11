// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// A write waiting for a lock held elsewhere: the window keeps painting and shows one line
// saying it is saving, takes no click and no key meanwhile (they come after it, in order), and
// the line goes when the wait ends. The wait is driven from inside: the lock is given back
// once the window has painted, so nothing here depends on how long anything takes.
#include "platform/attente_ecriture.h"
#include "platform/verrou.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

class Peinte : public QWidget {
public:
    Peinte() { setFocusPolicy(Qt::StrongFocus); }
    int peintures = 0;
    QStringList recu; // the clicks and keys, in the order they came

protected:
    void paintEvent(QPaintEvent*) override { ++peintures; }
    void mousePressEvent(QMouseEvent*) override { recu << QStringLiteral("clic"); }
    void keyPressEvent(QKeyEvent* e) override { recu << e->text(); }
};

class tst_attente_ecriture : public QObject {
    Q_OBJECT
private slots:
    void fenetre_peinte_pendant_l_attente()
    {
        installer_attente_ecriture([] { return QStringLiteral("Enregistrement en cours"); });
        // The bounded wait only ends the test if the lock is never given back.
        fichiers::DelaisVerrou delais;
        delais.attente_ms = 20000;
        delais.periode_ms = 60000;
        fichiers::regler_delais_verrou(delais);
        QTemporaryDir d;
        const QString fichier = d.filePath("ZUM_0000.DAT");
        fichiers::Verrou tenu(fichier);
        QVERIFY(tenu.prendre());

        Peinte fenetre;
        fenetre.resize(400, 300);
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        QApplication::setActiveWindow(&fenetre);
        fenetre.setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&fenetre));

        // Timers run only inside the wait: this one runs at its first turn. A click and a key
        // come in from the window system, as a child's would, and the window is asked to paint.
        bool ligne_vue = false;
        int peintures_avant = -1;
        QTimer::singleShot(0, [&] {
            const auto* ligne = fenetre.findChild<QLabel*>("attente_ecriture");
            ligne_vue = ligne && ligne->isVisible() && ligne->text() == "Enregistrement en cours";
            QWindow* w = fenetre.windowHandle();
            const QPointF milieu(200, 150);
            QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                w, milieu, w->mapToGlobal(milieu), Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
            QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                w, milieu, w->mapToGlobal(milieu), Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                w, QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                w, QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            peintures_avant = fenetre.peintures;
            fenetre.update();
        });
        // Then at each turn of the wait: once the window has painted, the lock is given back.
        QTimer rendu;
        rendu.setInterval(0);
        connect(&rendu, &QTimer::timeout, [&] {
            if (peintures_avant < 0 || fenetre.peintures == peintures_avant)
                return;
            tenu.rendre();
            rendu.stop();
        });
        rendu.start();

        fichiers::Verrou attendu(fichier);
        QString erreur;
        QVERIFY2(attendu.prendre(&erreur), qPrintable(erreur));
        rendu.stop();
        QVERIFY(ligne_vue);
        QVERIFY(peintures_avant >= 0);
        QCOMPARE(fenetre.recu, QStringList());
        QVERIFY(!fenetre.findChild<QLabel*>("attente_ecriture"));
        // They did come in: the window has them once the wait is over, so their absence above
        // was the wait's doing.
        QTRY_COMPARE(fenetre.recu, QStringList({ "clic", "a" }));
        attendu.rendre();
        fichiers::regler_delais_verrou({});
    }
};

QTEST_MAIN(tst_attente_ecriture)
#include "tst_attente_ecriture.moc"
