#pragma once
#include <QDialog>
struct EtatCommun;
// Daily report, shown on quitting when the print log exists.
class bilanjr : public QDialog
{
    Q_OBJECT
public:
    bilanjr(EtatCommun& etat, QWidget* parent = nullptr);
private:
    EtatCommun& etat;
};
