// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "platform/controles.h"
#include "platform/echelle.h"
#include "platform/messages.h"
#include "platform/style_echelle.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QtTest>

// The controls the windows share: lists that open with nothing chosen, and the standard
// controls at the layout's scale.
class tst_fenetres_plateforme : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void liste_sans_courant();
    void style_a_l_echelle_data();
    void style_a_l_echelle();
    void message_sans_balises();
    void polices_installees_data();
    void polices_installees();
};

void tst_fenetres_plateforme::initTestCase()
{
    echelle::installer_style();
    QVERIFY(dynamic_cast<StyleEchelle*>(QApplication::style()));
}

void tst_fenetres_plateforme::cleanup()
{
    echelle::initialiser(QSize(800, 600));
}

void tst_fenetres_plateforme::liste_sans_courant()
{
    ListeSansCourant liste;
    liste.addItems({ "un", "deux", "trois" });
    liste.show();
    QVERIFY(QTest::qWaitForWindowExposed(&liste));
    liste.activateWindow();
    liste.setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(liste.hasFocus());
    QCOMPARE(liste.currentRow(), -1);
    QTest::keyClick(&liste, Qt::Key_Down);
    QCOMPARE(liste.currentRow(), 0);
    QCOMPARE(liste.selectedItems(), QList<QListWidgetItem*> { liste.item(0) });
    // A list whose line is already current keeps it when the focus comes back.
    liste.clearFocus();
    liste.setFocus(Qt::TabFocusReason);
    QCOMPARE(liste.currentRow(), 0);

    // End, with nothing current yet, goes to the last line.
    liste.clearSelection();
    liste.selectionModel()->clearCurrentIndex();
    QTest::keyClick(&liste, Qt::Key_End);
    QCOMPARE(liste.currentRow(), 2);
}

void tst_fenetres_plateforme::style_a_l_echelle_data()
{
    QTest::addColumn<QSize>("ecran");
    QTest::addColumn<double>("facteur");
    QTest::addRow("800x600") << QSize(800, 600) << 1.0;
    QTest::addRow("1024x768") << QSize(1024, 768) << 1.28;
    QTest::addRow("1920x1080") << QSize(1920, 1080) << 1.8;
}

void tst_fenetres_plateforme::style_a_l_echelle()
{
    QFETCH(QSize, ecran);
    QFETCH(double, facteur);
    echelle::initialiser(ecran);
    QCOMPARE(echelle::facteur(), facteur);
    const QStyle* style = QApplication::style();
    // Option buttons are 195 twips high: their circle keeps to that height at every scale.
    for (auto m : { QStyle::PM_ExclusiveIndicatorWidth, QStyle::PM_ExclusiveIndicatorHeight,
             QStyle::PM_IndicatorWidth, QStyle::PM_IndicatorHeight }) {
        QCOMPARE(style->pixelMetric(m), qRound(13 * facteur));
        QVERIFY(style->pixelMetric(m) <= echelle::px(195));
    }
    // Message-box icons and scroll bars: the base style's size, times the factor.
    const QStyle* base = static_cast<const QProxyStyle*>(style)->baseStyle();
    for (auto m : { QStyle::PM_MessageBoxIconSize, QStyle::PM_ScrollBarExtent, QStyle::PM_SmallIconSize })
        QCOMPARE(style->pixelMetric(m), qRound(base->pixelMetric(m) * facteur));

    const int cote = style->pixelMetric(QStyle::PM_MessageBoxIconSize);
    const QIcon icone = style->standardIcon(QStyle::SP_MessageBoxWarning);
    QCOMPARE(icone.pixmap(QSize(cote, cote)).size(), QSize(cote, cote));

    // A radio button as the daily report draws it holds its whole circle.
    QRadioButton option(QStringLiteral("Imprimer"));
    option.setGeometry(echelle::rect(180, 900, 5115, 195));
    QStyleOptionButton o;
    o.initFrom(&option);
    const QRect cercle = style->subElementRect(QStyle::SE_RadioButtonIndicator, &o, &option);
    QVERIFY2(QRect(QPoint(), option.size()).contains(cercle),
        qPrintable(QStringLiteral("%1x%2").arg(cercle.width()).arg(cercle.height())));

    // The drop-down arrow of a list grows with the layout.
    QComboBox liste;
    liste.resize(echelle::taille(3000, 375));
    QStyleOptionComboBox oc;
    oc.initFrom(&liste);
    oc.subControls = QStyle::SC_All;
    const QRect fleche = style->subControlRect(QStyle::CC_ComboBox, &oc, QStyle::SC_ComboBoxArrow, &liste);
    const QRect texte = style->subControlRect(QStyle::CC_ComboBox, &oc, QStyle::SC_ComboBoxEditField, &liste);
    QVERIFY(fleche.width() >= qRound(16 * facteur) - 2);
    QVERIFY(texte.right() < fleche.left());
}

void tst_fenetres_plateforme::message_sans_balises()
{
    Qt::TextFormat format = Qt::RichText;
    QTimer::singleShot(0, [&format]() {
        if (auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            format = boite->textFormat();
            boite->accept();
        }
    });
    boite_message(
        nullptr, QStringLiteral("<u>Tom</u>"), QStringLiteral("ZUMI"), Icone::Information, Boutons::Ok);
    QCOMPARE(format, Qt::PlainText);
}

void tst_fenetres_plateforme::polices_installees_data()
{
    QTest::addColumn<QString>("famille");
    for (const char* f : { "Arial", "MS Sans Serif", "Courier New", "Times New Roman", "Wingdings" })
        QTest::addRow("%s", f) << QString::fromLatin1(f);
}

// A font names an installed family, the design's or its stand-in's, so that the font database
// never has to search for a replacement; the font drawn is the one named.
void tst_fenetres_plateforme::polices_installees()
{
    QFETCH(QString, famille);
    const QFont f = echelle::police(famille, 12, true);
    QVERIFY2(QFontDatabase::families().contains(f.family()), qPrintable(f.family()));
    QCOMPARE(QFontInfo(f).family(), f.family());
    QVERIFY(f.bold());
    QCOMPARE(f.pixelSize(), echelle::police(QStringLiteral("Famille absente"), 12).pixelSize());
    // A family neither installed nor stood in for keeps its name.
    QCOMPARE(echelle::police(QStringLiteral("Famille absente"), 12).family(), QStringLiteral("Famille absente"));
}

QTEST_MAIN(tst_fenetres_plateforme)
#include "tst_fenetres_plateforme.moc"
