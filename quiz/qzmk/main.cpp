/*
 * Hands the arguments to runQuizmark and returns its result as exit code.
 */
#include "quizapp/QuizStartup.h"

int main(int argc, char *argv[])
{
    return quiz::runQuizmark(argc, argv);
}
