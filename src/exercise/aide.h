#pragma once
// The help text of the exercise being played, shown on the pupil's request.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;
struct EtatCommun;

class aide : public QDialog
{
    Q_OBJECT
public:
    aide(EtatCommun& etat, QWidget* parent = nullptr);
    // Lines separated by CR LF, as the file reader gathers them.
    void fixer_texte(const QString& texte);
    QString texte() const;

    QPlainTextEdit* saisie_texte;
    QPushButton* Btn_Ok;

private:
    EtatCommun& etat;
};
