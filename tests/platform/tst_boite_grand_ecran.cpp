// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// Message boxes on a 3840×2160 screen: the text's font is 3.6 times larger than at 800×600,
// and the box widens with it instead of wrapping into many short lines.
#include "platform/echelle.h"
#include "platform/messages.h"
#include "platform/style_echelle.h"

#include "modal.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

class tst_boite_grand_ecran : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void limites_data();
    void limites();
    void boite_elargie();
};

void tst_boite_grand_ecran::initTestCase()
{
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(3840, 2160));
}

void tst_boite_grand_ecran::limites_data()
{
    QTest::addColumn<int>("ecran");
    QTest::addColumn<double>("facteur");
    QTest::addColumn<int>("souple");
    QTest::addColumn<int>("dure");
    // At the layout's own size, Qt's limits.
    QTest::addRow("800") << 800 << 1.0 << 400 << 800;
    QTest::addRow("1024") << 1024 << 1.28 << 512 << 1024;
    QTest::addRow("1920") << 1920 << 1.8 << 900 << 1440;
    QTest::addRow("3840") << 3840 << 3.6 << 1800 << 3360;
}

void tst_boite_grand_ecran::limites()
{
    QFETCH(int, ecran);
    QFETCH(double, facteur);
    const LimitesBoite l = limites_boite(ecran, facteur);
    QTEST(l.souple, "souple");
    QTEST(l.dure, "dure");
}

namespace {

struct Boite {
    int largeur = 0;
    int lignes = 0;
};

// A long message (the import's report, as the editor shows it), shown with the layout scaled
// for a screen of `ecran`.
Boite montrer(const QSize& ecran)
{
    echelle::initialiser(ecran);
    QApplication::setFont(echelle::police(QStringLiteral("MS Sans Serif"), 8.25));
    const QString texte = QString::fromUtf8(
        "Fichier de tableur : 14 paire(s) lue(s), séparées par « ; ».\r\n\r\n"
        "Des caractères que le fichier d'exercice ne peut pas contenir ont été remplacés par « ? » "
        "(par exemple des émoticônes ou des lettres d'autres alphabets). Caractères remplacés : 3");
    Boite vue;
    quand_modal([&vue](QWidget* w) {
        auto* boite = qobject_cast<QMessageBox*>(w);
        auto* etiquette = boite->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        vue.largeur = boite->width();
        vue.lignes = etiquette->height() / etiquette->fontMetrics().lineSpacing();
        boite->button(QMessageBox::Ok)->click();
    });
    boite_message(nullptr, texte, QStringLiteral("Éditeur"), Icone::Information, Boutons::Ok);
    return vue;
}

} // namespace

// On the same large screen, the box laid out for 800×600 keeps Qt's widths, and the box laid
// out for the screen widens with its font 3.6 times larger: as many lines, within one.
void tst_boite_grand_ecran::boite_elargie()
{
    const Boite petite = montrer(QSize(800, 600));
    const Boite grande = montrer(QSize(3840, 2160));
    const QString vu = QStringLiteral("800x600: %1 px, %2 lines; 3840x2160: %3 px, %4 lines")
                           .arg(petite.largeur)
                           .arg(petite.lignes)
                           .arg(grande.largeur)
                           .arg(grande.lignes);
    // The text is longer than one line of either box: it wraps in both.
    QVERIFY2(petite.lignes >= 3, qPrintable(vu));
    QVERIFY2(petite.largeur >= 500 && petite.largeur <= 1000, qPrintable(vu));
    QVERIFY2(grande.largeur >= 1800 && grande.largeur <= 3360, qPrintable(vu));
    QVERIFY2(qAbs(grande.lignes - petite.lignes) <= 1, qPrintable(vu));
}

int main(int argc, char** argv)
{
    // A screen of 3840×2160 for the offscreen platform.
    QTemporaryDir dossier;
    const QString config = dossier.filePath(QStringLiteral("ecran.json"));
    {
        QFile f(config);
        if (!f.open(QIODevice::WriteOnly)
            || f.write(R"({"screens": [{"name": "grand", "x": 0, "y": 0, "width": 3840, "height": 2160,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                < 0)
            return 1;
    }
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(config));
    QApplication app(argc, argv);
    echelle::installer_style();
    tst_boite_grand_ecran t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_boite_grand_ecran.moc"
