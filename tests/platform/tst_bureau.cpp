// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "platform/bureau.h"

#include <QFile>
#include <QGuiApplication>
#include <QTest>

// The display protocol asked for, and the names by which the desktop finds the program's entry.
class tst_bureau : public QObject {
    Q_OBJECT
private slots:
    void plateforme_data();
    void plateforme();
    void entree_du_bureau();
};

void tst_bureau::plateforme_data()
{
    QTest::addColumn<QByteArray>("demandee"); // a null value: the variable is unset
    QTest::addColumn<QByteArray>("attendue");
    QTest::addRow("unset: X first, Wayland only without X") << QByteArray() << QByteArray("xcb;wayland");
    QTest::addRow("set empty") << QByteArray("") << QByteArray("xcb;wayland");
    QTest::addRow("the user's Wayland") << QByteArray("wayland") << QByteArray("wayland");
    QTest::addRow("a headless run") << QByteArray("offscreen") << QByteArray("offscreen");
}

void tst_bureau::plateforme()
{
    QFETCH(QByteArray, demandee);
    QFETCH(QByteArray, attendue);
    const QByteArray avant = qgetenv("QT_QPA_PLATFORM");
    if (demandee.isNull())
        qunsetenv("QT_QPA_PLATFORM");
    else
        qputenv("QT_QPA_PLATFORM", demandee);
    bureau::choisir_plateforme();
    const QByteArray choisie = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", avant);
    QCOMPARE(choisie, attendue);
}

// The package's desktop entry is the one the windows name, and its StartupWMClass is the class
// of their X windows (the program's name): else the top bar shows a generic icon.
void tst_bureau::entree_du_bureau()
{
    bureau::nommer_programme();
    QFile entree(QStringLiteral(ZUMI_SOURCES "/paquet/") + QGuiApplication::desktopFileName()
        + QStringLiteral(".desktop"));
    QVERIFY2(entree.open(QIODevice::ReadOnly), qPrintable(entree.fileName()));
    QStringList classes;
    for (const QByteArray& ligne : entree.readAll().split('\n'))
        if (ligne.startsWith("StartupWMClass="))
            classes << QString::fromUtf8(ligne.mid(15)).trimmed();
    QCOMPARE(classes, QStringList { QCoreApplication::applicationName() });
}

QTEST_MAIN(tst_bureau)
#include "tst_bureau.moc"
