// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
// The settings window never changes or drops what the teacher did not ask it to: a list that
// cannot be saved, a list file damaged by hand, a stored password the window cannot show, and
// exercise files that no list can name.
#include "common/etat_commun.h"
#include "common/global.h"
#include "common/mot_passe.h"
#include "editor/editeur.h"
#include "groups/liste_exercices.h"
#include "banc_parametres.h"
#include "installation.h"
#include "modal.h"
#include "platform/controles.h"
#include "platform/cp1252.h"
#include "platform/echelle.h"
#include "settings/parametres.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <memory>

namespace {

using namespace banc_parametres;

// Keeps the text of every message box shown while the test runs, answering each with OK.
struct Boites {
    QStringList textes;
    QTimer veille;
    Boites()
    {
        veille.setInterval(10);
        QObject::connect(&veille, &QTimer::timeout, [this]() {
            auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!boite || !boite->isVisible())
                return;
            textes << boite->text();
            boite->button(QMessageBox::Ok)->click();
        });
        veille.start();
    }
};

} // namespace

class tst_parametres_sans_perte : public QObject, public BancParametres {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void nouvel_exercice_liste_bloquee();
    void options_d_une_liste_abimee_data();
    void options_d_une_liste_abimee();
    void lignes_en_double();
    void mot_passe_illisible_garde_data();
    void mot_passe_illisible_garde();
    void mot_passe_illisible_remplace();
    void noms_mis_de_cote();
};

void tst_parametres_sans_perte::initTestCase()
{
    echelle::initialiser(QSize(800, 600));
}

void tst_parametres_sans_perte::init()
{
    preparer("Les chats\r\nchat|cat\r\n-----\r\n");
}

// A list file that cannot be written does not keep the teacher from writing an exercise; the
// window says so, opens the editor, and keeps the choices it could not save.
void tst_parametres_sans_perte::nouvel_exercice_liste_bloquee()
{
    auto f = ouvrir();
    QVERIFY(f);
    // A folder in the way: the system refuses the file whoever runs the test.
    QVERIFY(QDir().mkpath(lst));
    f->Liste_source->item(1)->setSelected(true); // Les chiens
    cliquer(f->btn_ajouter);
    bool editeur_ouvert = false;
    QStringList avant_editeur;
    Boites boites;
    quand_fenetre<Editeur>([&](Editeur* e) {
        editeur_ouvert = true;
        avant_editeur = boites.textes;
        QTest::keyClick(e, Qt::Key_Escape);
    });
    cliquer(f->btn_nouveau);
    QTRY_VERIFY(editeur_ouvert);
    QCOMPARE(avant_editeur.size(), 1);
    QVERIFY(avant_editeur.first().startsWith(inst->etat.texte_caption(631)));
    QVERIFY(avant_editeur.first().contains(inst->etat.texte_caption(633)));
    QVERIFY(avant_editeur.first().contains(lst));
    QCOMPARE(boites.textes.size(), 1);
    QCOMPARE(textes(f->Liste_retenus), QStringList { ligne_exercice("Les chiens", "CHIEN.ZUM") });
    QCOMPARE(f->Liste_source->count(), 2);
    QVERIFY(f->isVisible());
}

void tst_parametres_sans_perte::options_d_une_liste_abimee_data()
{
    QTest::addColumn<QByteArray>("contenu");
    QTest::addColumn<bool>("son");
    QTest::addColumn<bool>("impression");
    // The pupils' road reads the same options from the same files.
    QTest::addRow("empty file") << QByteArray() << true << true;
    QTest::addRow("first line without digits") << QByteArray("oui\r\n") << true << true;
    QTest::addRow("UTF-8 signature before 01") << QByteArray("\xEF\xBB\xBF"
                                                             "01\r\n")
                                               << false << true;
    QTest::addRow("plain 10") << QByteArray("10\r\n") << true << false;
}

void tst_parametres_sans_perte::options_d_une_liste_abimee()
{
    QFETCH(QByteArray, contenu);
    ecrire(lst, contenu);
    auto f = ouvrir();
    QVERIFY(f);
    QTEST(f->Coche_son->isChecked(), "son");
    QTEST(f->Coche_impression->isChecked(), "impression");
}

void tst_parametres_sans_perte::lignes_en_double()
{
    const QString chat = ligne_exercice("Les chats", "CHAT.ZUM");
    ecrire(lst,
        cp1252::encoder(
            QStringList { "11", chat, chat, ligne_exercice("Vieux titre", "chat.zum") }.join("\r\n")
            + "\r\n"));
    auto f = ouvrir();
    QVERIFY(f);
    QCOMPARE(textes(f->Liste_retenus), QStringList { chat });
    QCOMPARE(f->Etiqu_retenus->text(), inst->etat.texte_caption(251) + " (1)");
    cliquer(f->Btn_Ok);
    QCOMPARE(f->result(), int(QDialog::Accepted));
    QCOMPARE(lire(lst), cp1252::encoder("11\r\n" + chat + "\r\n"));
}

void tst_parametres_sans_perte::mot_passe_illisible_garde_data()
{
    QTest::addColumn<QByteArray>("ligne2");
    // Scrambled, 0xFA and 0xFB give the control characters 1 and 2: nobody can type them.
    QTest::addRow("control characters only") << QByteArray("\xFA\xFB");
    QTest::addRow("a letter and a control character") << QByteArray("Z\xFA");
    // Longer than the box takes.
    QTest::addRow("25 characters") << cp1252::encoder(brouiller(QString(25, QLatin1Char('k')), true));
    QTest::addRow("a digest") << QByteArray("@");
}

// A stored password is kept when the settings are confirmed without typing a new one: the
// protection of the group does not fall to an empty password. One of an older file, which
// the box could not even hold, is then stored as a digest; a digest stays as it was.
void tst_parametres_sans_perte::mot_passe_illisible_garde()
{
    QFETCH(QByteArray, ligne2);
    const bool empreinte = ligne2 == "@";
    if (empreinte)
        ligne2 = empreinte_mot_passe(QStringLiteral("Hibou")).toLatin1();
    const QByteArray avant = "CE1\r\n" + ligne2 + "\r\n 1 \r\n";
    ecrire(par, avant);
    auto f = ouvrir();
    QVERIFY(f);
    QVERIFY(f->Coche_motPasse->isChecked());
    QVERIFY(f->mot_passe_garde());
    QCOMPARE(f->saisie_motPasse->text(), QString());
    QCOMPARE(f->saisie_motPasse->placeholderText(), inst->etat.texte_caption(635));
    // Its tip says why the box is empty.
    QTest::mouseMove(f->saisie_motPasse, f->saisie_motPasse->rect().center());
    QTRY_COMPARE(f->Etiqu_conseil->text(), inst->etat.texte_caption(944));
    f->Saisie_NomGroupe->setText("CE2");
    cliquer(f->Btn_Ok);
    QCOMPARE(f->result(), int(QDialog::Accepted));
    const QList<QByteArray> lignes = lire(par).split('\n');
    QCOMPARE(lignes.size(), 4);
    QCOMPARE(lignes[0] + lignes[2], QByteArray("CE2\r 1 \r"));
    const QString stocke = QString::fromLatin1(lignes[1].chopped(1));
    QVERIFY(est_empreinte(stocke));
    if (empreinte)
        QCOMPARE(lignes[1].chopped(1), ligne2);
    else
        QVERIFY(mot_passe_correspond(stocke, brouiller(cp1252::decoder(ligne2), false)));
}

void tst_parametres_sans_perte::mot_passe_illisible_remplace()
{
    ecrire(par, "CE1\r\n\xFA\xFB\r\n 0 \r\n");
    {
        auto f = ouvrir();
        QVERIFY(f);
        // Typed and erased again: the box is empty, the stored password still holds.
        QTest::keyClicks(f->saisie_motPasse, "a");
        QVERIFY(!f->mot_passe_garde());
        QTest::keyClick(f->saisie_motPasse, Qt::Key_Backspace);
        QVERIFY(f->mot_passe_garde());
        QTest::keyClicks(f->saisie_confirmation, "a");
        QVERIFY(!f->mot_passe_garde());
        QTest::keyClick(f->saisie_confirmation, Qt::Key_Backspace);
        QTest::keyClicks(f->saisie_motPasse, "Hibou");
        QTest::keyClicks(f->saisie_confirmation, "Hibou");
        cliquer(f->Btn_Ok);
        QCOMPARE(f->result(), int(QDialog::Accepted));
    }
    const QList<QByteArray> lignes = lire(par).split('\n');
    QCOMPARE(lignes.value(2), QByteArray(" 0 \r"));
    QVERIFY(mot_passe_correspond(QString::fromLatin1(lignes[1].chopped(1)), QStringLiteral("hibou")));
    // Unticking the option drops the password, shown or not.
    ecrire(par, "CE1\r\n\xFA\xFB\r\n 0 \r\n");
    auto f = ouvrir();
    QVERIFY(f);
    cliquer(f->Coche_motPasse);
    cliquer(f->Btn_Ok);
    QCOMPARE(lire(par), QByteArray("CE1\r\n-\r\n 0 \r\n"));
    // One the box could hold is not shown either.
    ecrire(par, "CE1\r\n" + cp1252::encoder(brouiller("abc", true)) + "\r\n 0 \r\n");
    auto g = ouvrir();
    QVERIFY(g);
    QVERIFY(g->mot_passe_garde());
    QCOMPARE(g->saisie_motPasse->text(), QString());
}

// Files whose name no list can hold are not offered; the window says once how many.
void tst_parametres_sans_perte::noms_mis_de_cote()
{
    const QString d = inst->etat.chemin_exercices();
    ecrire(d + QString::fromUtf8("straße.zum"), "Rues\r\n");
    ecrire(d + QString::fromUtf8("熊猫.ZUM"), "Pandas\r\n");
    Boites boites;
    auto f = ouvrir();
    QVERIFY(f);
    QTRY_COMPARE(boites.textes.size(), 1);
    QCOMPARE(boites.textes.first(), inst->etat.texte_caption(632) + " 2");
    QCOMPARE(f->exercices_mis_de_cote(), 2);
    QCOMPARE(textes(f->Liste_source),
        QStringList({ ligne_exercice("Les chats", "CHAT.ZUM"), ligne_exercice("Les chiens", "CHIEN.ZUM"),
            ligne_exercice("Les ours", "OURS.ZUM") }));
    // The lists read again (after the editor): not said a second time.
    quand_fenetre<Editeur>([](Editeur* e) { QTest::keyClick(e, Qt::Key_Escape); });
    cliquer(f->btn_nouveau);
    QTest::qWait(50);
    QCOMPARE(boites.textes.size(), 1);
    QCOMPARE(f->Liste_source->count(), 3);
}

int main(int argc, char** argv)
{
    // A desktop of the test's own, set before anything reads it.
    static QTemporaryDir bureau;
    for (const char* variable : { "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS" })
        qputenv(variable, QFile::encodeName(bureau.path()));
    QApplication app(argc, argv);
    tst_parametres_sans_perte t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_parametres_sans_perte.moc"
