/*
 * Only checks that both dialogs build and show in a fresh environment, with a one-task project,
 * without crashing.
 */
#include "DialogTestEnv.h"
#include "dialogs/VOptionsFrm.h"
#include "dialogs/VOutputInfoFrm.h"
#include "project/AxProj.h"
#include <gtest/gtest.h>
using namespace loopconv;
TEST(Smoke, Opens) {
    TDialogTestEnv env;
    TAxProj project;
    TAxTask& task = project.AddTask(env.Gif("a.gif", 101, 75));
    TVOutputInfoForm form(project, task);
    form.show();
    TVOptionsForm options;
    options.LoadConfig();
    options.show();
}
