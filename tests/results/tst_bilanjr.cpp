// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "common/etat_commun.h"
#include "modal.h"
#include "results/bilanjr.h"
#include "results/journal.h"
#include "results/ligne_resultat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "installation.h"
#include <functional>
#include <memory>

namespace {

// Gives the whole file, or an empty array when the file cannot be opened, so a missing log or copy
// compares as empty rather than failing here.
QByteArray lire(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A private desktop whose RTF files open with `exec` (none when empty).
void associer_rtf(const QTemporaryDir& monde, const QString& exec)
{
    // Recreates both folders on each call; mkpath succeeds when they already exist, so a second
    // call in the same test only rewrites the desktop entry.
    const QString apps = monde.filePath("data/applications");
    QDir().mkpath(apps);
    QDir().mkpath(monde.filePath("config"));
    // With an empty exec no desktop entry is written, so nothing in this private desktop claims
    // application/rtf or text/rtf.
    if (!exec.isEmpty()) {
        QFile d(apps + "/traitement.desktop");
        if (d.open(QIODevice::WriteOnly))
            d.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=T\nExec=%1\n"
                                   "MimeType=application/rtf;text/rtf;\n")
                        .arg(exec)
                        .toUtf8());
    }
    // Overrides the empty home that main set, so the desktop entry written above is the one the
    // dialog's lookup can find.
    qputenv("XDG_DATA_HOME", QFile::encodeName(monde.filePath("data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(monde.filePath("config")));
}

} // namespace

// Inherits the log helpers privately, which is why preparer, noter_bilan, chemin_journal,
// chemin_sortie, journal_existe and dossier appear unqualified below.
class tst_bilanjr : public QObject, private JournalDeTest {
    Q_OBJECT
private slots:
    void init();
    void ouverture();
    void option_2_ne_demande_rien();
    void option_1_deux_fois();
    void refus_garde_le_journal_data();
    void refus_garde_le_journal();
    void imprimer_data();
    void imprimer();
    void option_0_copie_refusee();
    void option_3_efface_sans_imprimer();
    void option_3_effacement_refuse();

private:
    std::unique_ptr<bilanjr> ouvrir();
    // Chooses the option, presses OK and answers the confirmation (when one is expected).
    void valider(bilanjr* j, int option, QMessageBox::StandardButton reponse, QString* question);
    // Chooses the option, says yes to the question and acknowledges the refusal that follows;
    // returns both texts (and the refusal's title in titres).
    QStringList confirmer_puis_lire_refus(bilanjr* j, int option, QStringList* titres);
    // Chooses the option, says yes to its question, then acknowledges `suivantes` boxes;
    // returns the texts of all the boxes.
    QStringList oui_puis_boites(bilanjr* j, int option, int suivantes);

    // State handed to every dialog the tests open; init rebuilds it before each test.
    EtatCommun etat;
    // Bytes of the log as last read back, the reference every test compares the log and the copy
    // against.
    QByteArray journal;
    // Fresh temporary folder per test, so an association made by one test does not reach the next.
    std::unique_ptr<QTemporaryDir> monde;
};

void tst_bilanjr::init()
{
    // By default no program opens RTF files here.
    monde = std::make_unique<QTemporaryDir>();
    associer_rtf(*monde, QString());
    // Prepared before the class name and print option are set, and before anything is noted, so
    // noter_bilan writes into the prepared state.
    preparer(etat);
    etat.nom_classe = QStringLiteral("CM2");
    etat.option_impression = 1;
    // Notes one result so that each test starts with a non-empty log to copy, keep or delete.
    QVERIFY(noter_bilan(etat, "Tom", ligne_resultat("25-03-02", "Fleurs", 12, 12, 0, 1, 80)));
    journal = lire(chemin_journal(etat));
    QVERIFY(!journal.isEmpty());
}

// Returns null when the window is never exposed, so each caller's QVERIFY stops the test before
// any click.
std::unique_ptr<bilanjr> tst_bilanjr::ouvrir()
{
    auto j = std::make_unique<bilanjr>(etat);
    j->show();
    if (!QTest::qWaitForWindowExposed(j.get()))
        return nullptr;
    return j;
}

void tst_bilanjr::valider(bilanjr* j, int option, QMessageBox::StandardButton reponse, QString* question)
{
    // Clicks 20 pixels from the left edge at half height, a point inside the button, and checks
    // below that the choice took effect.
    QTest::mouseClick(j->Option_BilanJour[option], Qt::LeftButton, {},
        QPoint(20, j->Option_BilanJour[option]->height() / 2));
    QCOMPARE(j->choix_bilan, option);
    // The handler is armed before OK is pressed because the confirmation is modal and would block
    // the click; after 500 ms it gives up, leaving question untouched when no box appears.
    quand_modal(
        [=](QWidget* w) {
            if (auto* boite = qobject_cast<QMessageBox*>(w)) {
                *question = boite->text();
                boite->button(reponse)->click();
            }
        },
        500);
    QTest::mouseClick(j->Btn_Ok, Qt::LeftButton);
    // Pressing OK, once any question is answered, must close the dialog as accepted.
    QVERIFY(!j->isVisible());
    QCOMPARE(j->result(), int(QDialog::Accepted));
}

QStringList tst_bilanjr::confirmer_puis_lire_refus(bilanjr* j, int option, QStringList* titres)
{
    QTest::mouseClick(j->Option_BilanJour[option], Qt::LeftButton, {},
        QPoint(20, j->Option_BilanJour[option]->height() / 2));
    QStringList boites;
    // The inner handler is armed only once the first box is answered, so it catches the refusal
    // box that the Yes leads to, not the question itself.
    quand_modal([&](QWidget* w) {
        auto* boite = qobject_cast<QMessageBox*>(w);
        if (!boite)
            return;
        boites << boite->text();
        boite->button(QMessageBox::Yes)->click();
        quand_modal([&](QWidget* w2) {
            if (auto* b2 = qobject_cast<QMessageBox*>(w2)) {
                boites << b2->text();
                if (titres)
                    *titres << b2->windowTitle();
                b2->button(QMessageBox::Ok)->click();
            }
        });
    });
    // Both handlers run while this click is being processed; boites is filled by the time it
    // returns.
    QTest::mouseClick(j->Btn_Ok, Qt::LeftButton);
    return boites;
}

void tst_bilanjr::ouverture()
{
    auto j = ouvrir();
    QVERIFY(j);
    // Captions 40, 45, 41 to 44 and 10 give the title, the explanation, the four options and the
    // OK text.
    QCOMPARE(j->windowTitle(), etat.texte_caption(40));
    QCOMPARE(j->Etiqu_explic->text(), etat.texte_caption(45));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(j->Option_BilanJour[i]->text(), etat.texte_caption(41 + i));
    QVERIFY(j->Option_BilanJour[2]->isChecked());
    QCOMPARE(j->choix_bilan, 2);
    QCOMPARE(j->Btn_Ok->text(), etat.texte_caption(10));
}

void tst_bilanjr::option_2_ne_demande_rien()
{
    auto j = ouvrir();
    QVERIFY(j);
    QString question;
    valider(j.get(), 2, QMessageBox::Yes, &question);
    // Waits past the 500 ms watch so that a box opening late would still have been recorded.
    QTest::qWait(600); // the watch for a box has given up
    QVERIFY(question.isEmpty());
    QCOMPARE(lire(chemin_journal(etat)), journal);
    // Option 2 neither touches the log nor writes a copy.
    QVERIFY(!QFileInfo::exists(chemin_sortie()));
}

void tst_bilanjr::option_1_deux_fois()
{
    // /bin/true accepts the file and exits successfully, so launching counts as done while nothing
    // is printed.
    associer_rtf(*monde, QStringLiteral("/bin/true %f"));
    for (int fois = 0; fois < 2; ++fois) {
        auto j = ouvrir();
        QVERIFY(j);
        QString question;
        valider(j.get(), 1, QMessageBox::Yes, &question);
        QCOMPARE(question, etat.texte_caption(47));
        const QByteArray copie = lire(chemin_sortie());
        // The copy is the log plus a closing "}\r\n"; the next line shows the log itself did not
        // already end with a brace, so the closing is added to the copy only.
        QCOMPARE(copie, journal + "}\r\n");
        QVERIFY(!copie.chopped(3).endsWith('}'));
        // The log stays open for later entries.
        QCOMPARE(lire(chemin_journal(etat)), journal);
        // A second entry is noted after the first copy; re-reading the log makes the second round
        // compare against the longer log.
        QVERIFY(noter_bilan(etat, "Zoé", ligne_resultat("25-03-03", "Eau", 6, 6, 0, 0, 20)));
        journal = lire(chemin_journal(etat));
    }
}

void tst_bilanjr::refus_garde_le_journal_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("caption");
    // Each row pairs an option with the caption its confirmation question must show.
    QTest::addRow("imprimer puis effacer") << 0 << 46;
    QTest::addRow("imprimer") << 1 << 47;
    QTest::addRow("effacer") << 3 << 48;
}

void tst_bilanjr::refus_garde_le_journal()
{
    QFETCH(int, option);
    QFETCH(int, caption);
    auto j = ouvrir();
    QVERIFY(j);
    QString question;
    // Answering No must leave the log byte for byte and write no copy.
    valider(j.get(), option, QMessageBox::No, &question);
    QCOMPARE(question, etat.texte_caption(caption));
    QCOMPARE(lire(chemin_journal(etat)), journal);
    QVERIFY(!QFileInfo::exists(chemin_sortie()));
}

QStringList tst_bilanjr::oui_puis_boites(bilanjr* j, int option, int suivantes)
{
    QTest::mouseClick(j->Option_BilanJour[option], Qt::LeftButton, {},
        QPoint(20, j->Option_BilanJour[option]->height() / 2));
    // The list and the handler live in shared pointers so the handlers, which run after this
    // frame's locals could be reused, keep them alive.
    auto boites = std::make_shared<QStringList>();
    auto suivante = std::make_shared<std::function<void(int)>>();
    *suivante = [boites, suivante](int reste) {
        quand_modal([boites, suivante, reste](QWidget* w) {
            auto* boite = qobject_cast<QMessageBox*>(w);
            if (!boite)
                return;
            *boites << boite->text();
            // Re-arms before clicking, since the click closes this box and the next may open at
            // once; with suivantes 2, three boxes are read.
            if (reste > 0)
                (*suivante)(reste - 1);
            else
                *suivante = nullptr;
            // Answers questions with Yes and plain notices, which have no Yes, with Ok.
            QAbstractButton* b = boite->button(QMessageBox::Yes);
            (b ? b : boite->button(QMessageBox::Ok))->click();
        });
    };
    (*suivante)(suivantes);
    QTest::mouseClick(j->Btn_Ok, Qt::LeftButton);
    return *boites;
}

void tst_bilanjr::imprimer_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QList<int>>("captions");
    QTest::addColumn<bool>("efface");
    // The log goes only once a program has its copy; otherwise the teacher learns why and where
    // the copy is.
    QTest::addRow("0 sans programme") << 0 << QString() << QList<int> { 46, 600 } << false;
    QTest::addRow("0 programme lance") << 0 << QStringLiteral("/bin/true %f") << QList<int> { 46 } << true;
    QTest::addRow("0 lancement impossible")
        << 0 << QStringLiteral("/chemin/absent/traitement %f") << QList<int> { 46, 587, 601 } << false;
    // Printing alone keeps the log anyway; the teacher still learns that nothing was printed.
    QTest::addRow("1 sans programme") << 1 << QString() << QList<int> { 47, 600 } << false;
}

void tst_bilanjr::imprimer()
{
    QFETCH(int, option);
    QFETCH(QString, exec);
    QFETCH(QList<int>, captions);
    QFETCH(bool, efface);
    associer_rtf(*monde, exec);
    auto j = ouvrir();
    QVERIFY(j);
    // The first caption is the question, so the rest counts the boxes after it: {46, 587, 601}
    // gives 2.
    const QStringList boites = oui_puis_boites(j.get(), option, int(captions.size()) - 1);
    QVERIFY(!j->isVisible());
    QCOMPARE(boites.size(), captions.size());
    for (int i = 0; i < captions.size(); ++i)
        QVERIFY2(boites[i].startsWith(etat.texte_caption(captions[i])), qPrintable(boites[i]));
    if (!efface)
        QVERIFY(boites.last().endsWith(QDir::toNativeSeparators(chemin_sortie())));
    // The copy is written in every row, whether or not a program could take it.
    QCOMPARE(lire(chemin_sortie()), journal + "}\r\n");
    QCOMPARE(journal_existe(etat), !efface);
    if (!efface)
        QCOMPARE(lire(chemin_journal(etat)), journal);
}

// A copy that the system refuses: the teacher is told and the log is not deleted.
void tst_bilanjr::option_0_copie_refusee()
{
    // A folder at the copy's path makes writing the copy fail.
    QVERIFY(QDir().mkpath(chemin_sortie()));
    auto j = ouvrir();
    QVERIFY(j);
    const QStringList boites = confirmer_puis_lire_refus(j.get(), 0, nullptr);
    QCOMPARE(boites.size(), 2);
    QCOMPARE(boites[0], etat.texte_caption(46));
    QVERIFY(boites[1].startsWith(etat.texte_caption(590)));
    QVERIFY(!j->isVisible());
    QCOMPARE(lire(chemin_journal(etat)), journal);
}

void tst_bilanjr::option_3_efface_sans_imprimer()
{
    auto j = ouvrir();
    QVERIFY(j);
    QString question;
    valider(j.get(), 3, QMessageBox::Yes, &question);
    QCOMPARE(question, etat.texte_caption(48));
    QVERIFY(!journal_existe(etat));
    QVERIFY(!QFileInfo::exists(chemin_sortie()));
}

// The system refuses the deletion (here a folder stands where the log is): the teacher is
// told, what is there stays, and the window closes.
void tst_bilanjr::option_3_effacement_refuse()
{
    // The log file is replaced by a folder holding a subfolder, so deleting it at that path fails.
    QVERIFY(QFile::remove(chemin_journal(etat)));
    QVERIFY(QDir(dossier->path()).mkpath("BILAN.RTF/garde"));
    auto j = ouvrir();
    QVERIFY(j);
    QStringList titres;
    const QStringList boites = confirmer_puis_lire_refus(j.get(), 3, &titres);
    QCOMPARE(boites.size(), 2);
    QCOMPARE(boites[0], etat.texte_caption(48));
    QVERIFY(boites[1].startsWith(etat.texte_caption(590)));
    // The refusal box carries the dialog's own title, caption 40.
    QCOMPARE(titres, QStringList { etat.texte_caption(40) });
    QVERIFY(!j->isVisible());
    QCOMPARE(j->result(), int(QDialog::Accepted));
    // The folder that stood in the log's place is still there.
    QVERIFY(QFileInfo(dossier->filePath("BILAN.RTF/garde")).isDir());
}

int main(int argc, char** argv)
{
    // No program of the system may be found: printing must not start a word processor here.
    // The system's MIME types stay known; each test gives its own desktop (associer_rtf).
    static QTemporaryDir vide;
    QDir().mkpath(vide.filePath("systeme"));
    // Links the system MIME database into the only data folder left, so RTF types are still
    // recognised while no system application is.
    QFile::link(QStringLiteral("/usr/share/mime"), vide.filePath("systeme/mime"));
    // XDG_CONFIG_DIRS too, so no system-wide association list is read.
    for (const char* variable : { "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS" })
        qputenv(variable, QFile::encodeName(vide.path()));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(vide.filePath("systeme")));
    // The variables are all set before the application object exists.
    QApplication app(argc, argv);
    tst_bilanjr t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_bilanjr.moc"
