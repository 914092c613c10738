/*
 * Runs both loads of the book on a new thread. A TFileError from one load is kept and does not
 * stop the other.
 */
#include "model/BookLoad.h"

#include "model/UProjects.h"

std::future<QList<TFileError>> LoadBookInBackground(TProjects &book)
{
    return std::async(std::launch::async, [&book] {
        QList<TFileError> failures;
        for (const auto load : {&TProjects::LoadCategories, &TProjects::LoadProjects}) {
            try {
                (book.*load)();
            } catch (const TFileError &error) {
                failures << error;
            }
        }
        return failures;
    });
}
