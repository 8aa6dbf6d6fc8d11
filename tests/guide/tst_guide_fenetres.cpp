// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// F1 in each teacher window, and the "?" of the settings and the editor, open that window's
// page of the guide with the desktop's browser; without a browser the teacher is told where
// the page is. The desktop is a private one whose browser only writes down what it was given.
#include "editor/editeur.h"
#include "installation.h"
#include "modal.h"
#include "platform/controles.h"
#include "results/apercu_classe.h"
#include "results/bilan.h"
#include "settings/parametres.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// The page a window opens: the guide beside this test (a link made by the build). The names
// are written here, not taken from the program, so that a window opening the wrong page fails.
QString page_attendue(const char* page)
{
    return QDir::cleanPath(
        QCoreApplication::applicationDirPath() + QStringLiteral("/guide/") + QLatin1String(page));
}

} // namespace

class tst_guide_fenetres : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void f1_data();
    void f1();
    void bouton_des_reglages();
    void bouton_de_l_editeur();
    void sans_navigateur();

private:
    // A fresh window of the kind named, shown.
    std::unique_ptr<QWidget> ouvrir(const QString& fenetre);
    // What the browser was given, once it has been started (empty after 5 s).
    QString argument_recu();
    void installer_navigateur(bool present);

    std::unique_ptr<InstallationTest> inst;
    std::unique_ptr<QTemporaryDir> bureau;
};

void tst_guide_fenetres::init()
{
    inst = std::make_unique<InstallationTest>();
    inst->etat.chemin_groupes = inst->etat.chemin_programme + QStringLiteral("_groupes/");
    QDir().mkpath(inst->etat.chemin_groupes);
    bureau = std::make_unique<QTemporaryDir>();
    installer_navigateur(true);
}

void tst_guide_fenetres::cleanup()
{
    inst.reset();
    bureau.reset();
}

void tst_guide_fenetres::installer_navigateur(bool present)
{
    const QString apps = bureau->filePath(QStringLiteral("data/applications"));
    QDir().mkpath(apps);
    QDir().mkpath(bureau->filePath(QStringLiteral("config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(bureau->filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(bureau->filePath(QStringLiteral("config"))));
    if (!present) {
        QFile::remove(apps + QStringLiteral("/navigateur.desktop"));
        return;
    }
    const QString script = bureau->filePath(QStringLiteral("navigateur.sh"));
    QFile s(script);
    QVERIFY(s.open(QIODevice::WriteOnly));
    s.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > \"%1.tmp\" && mv \"%1.tmp\" \"%1\"\n")
                .arg(bureau->filePath(QStringLiteral("recu")))
                .toUtf8());
    s.close();
    QVERIFY(s.setPermissions(s.permissions() | QFile::ExeOwner));
    QFile d(apps + QStringLiteral("/navigateur.desktop"));
    QVERIFY(d.open(QIODevice::WriteOnly));
    d.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Navigateur\nExec=%1 %u\n"
                           "MimeType=text/html;application/xhtml+xml;\n")
                .arg(script)
                .toUtf8());
}

QString tst_guide_fenetres::argument_recu()
{
    QFile recu(bureau->filePath(QStringLiteral("recu")));
    QElapsedTimer chrono;
    chrono.start();
    while (!recu.exists() && chrono.elapsed() < 5000)
        QTest::qWait(20);
    if (!recu.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(recu.readAll());
}

std::unique_ptr<QWidget> tst_guide_fenetres::ouvrir(const QString& fenetre)
{
    std::unique_ptr<QWidget> w;
    if (fenetre == QLatin1String("reglages"))
        w = std::make_unique<parametres>(inst->etat);
    else if (fenetre == QLatin1String("resultats"))
        w = std::make_unique<bilan>(inst->etat);
    else if (fenetre == QLatin1String("vue_classe"))
        w = std::make_unique<apercu_classe>(inst->etat);
    else
        w = std::make_unique<Editeur>(inst->etat);
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        return nullptr;
    w->activateWindow();
    return w;
}

void tst_guide_fenetres::f1_data()
{
    QTest::addColumn<QString>("fenetre");
    QTest::addColumn<QString>("page");
    // The settings manage classes and pupils; the editor writes exercises.
    QTest::newRow("reglages") << "reglages" << page_attendue("classes.html");
    QTest::newRow("resultats") << "resultats" << page_attendue("resultats.html");
    QTest::newRow("vue de la classe") << "vue_classe" << page_attendue("vue-classe.html");
    QTest::newRow("editeur") << "editeur" << page_attendue("editeur.html");
}

void tst_guide_fenetres::f1()
{
    QFETCH(QString, fenetre);
    QFETCH(QString, page);
    QVERIFY(QFileInfo(page).isFile());
    const auto w = ouvrir(fenetre);
    QVERIFY(w);
    // From whatever control has the focus, as a teacher would press it.
    QWidget* cible = QApplication::focusWidget() ? QApplication::focusWidget() : w.get();
    QTest::keyClick(cible, Qt::Key_F1);
    QCOMPARE(argument_recu(), page);
    QVERIFY(w->isVisible());
}

void tst_guide_fenetres::bouton_des_reglages()
{
    const auto w = ouvrir(QStringLiteral("reglages"));
    QVERIFY(w);
    auto* b = w->findChild<EtiquetteBouton*>(QStringLiteral("btn_guide"));
    QVERIFY(b);
    QVERIFY(b->isVisible());
    QCOMPARE(b->text(), QStringLiteral("?"));
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    QCOMPARE(argument_recu(), page_attendue("classes.html"));
}

void tst_guide_fenetres::bouton_de_l_editeur()
{
    const auto w = ouvrir(QStringLiteral("editeur"));
    QVERIFY(w);
    auto* a = w->findChild<QAction*>(QStringLiteral("btn_guide"));
    QVERIFY(a);
    auto* barre = w->findChild<QMenuBar*>();
    QVERIFY(barre);
    const QRect place = barre->actionGeometry(a);
    QVERIFY(place.isValid());
    QCOMPARE(a->text(), QStringLiteral("?"));
    QTest::mouseClick(barre, Qt::LeftButton, {}, place.center());
    QCOMPARE(argument_recu(), page_attendue("editeur.html"));
}

void tst_guide_fenetres::sans_navigateur()
{
    installer_navigateur(false);
    const auto w = ouvrir(QStringLiteral("vue_classe"));
    QVERIFY(w);
    QString texte;
    quand_fenetre<QMessageBox>([&texte](QMessageBox* boite) {
        texte = boite->text();
        boite->accept();
    });
    QTest::keyClick(w.get(), Qt::Key_F1);
    QTRY_VERIFY(!texte.isEmpty());
    QVERIFY(texte.startsWith(inst->etat.texte_caption(970).left(40)));
    QVERIFY(texte.endsWith(page_attendue("vue-classe.html")));
    QVERIFY(!QFile::exists(bureau->filePath(QStringLiteral("recu"))));
}

int main(int argc, char** argv)
{
    // No program of the system may be found; the system's MIME types stay known.
    static QTemporaryDir vide;
    QDir().mkpath(vide.filePath(QStringLiteral("systeme")));
    QFile::link(QStringLiteral("/usr/share/mime"), vide.filePath(QStringLiteral("systeme/mime")));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(vide.path()));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(vide.filePath(QStringLiteral("systeme"))));
    QApplication app(argc, argv);
    tst_guide_fenetres t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_guide_fenetres.moc"
