#pragma once
// Quizmark's about box: the shared about form with Quizmark's texts.

#include <memory>

class DialogAbout;
class QWidget;

std::unique_ptr<DialogAbout> makeQuizAbout(QWidget *parent);
