// Draws the built-in skin pictures into a folder:
//   artwork OUTPUT_DIR
// Run through scripts/make-artwork.sh; the pictures are committed.
#include "art.h"
#include "scenes.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <functional>

namespace {

// Pairs an output file name with the function that draws it. The name's extension decides which
// encoder main uses.
struct Output {
    const char *file;
    std::function<QImage()> draw;
};

} // namespace

int main(int argc, char *argv[])
{
    // The offscreen platform has to be set before QGuiApplication is built, so the tool runs
    // without a display. The application object itself is needed for fonts and text drawing.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Exit code 2 means wrong usage. Code 1 means the folder could not be made or some picture
    // failed.
    if (argc != 2) {
        std::fprintf(stderr, "usage: artwork OUTPUT_DIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath also succeeds when the folder already exists, so re-running over an earlier output
    // works.
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "artwork: cannot create %s\n", argv[1]);
        return 1;
    }
    using namespace art;
    // Each draw function runs only when the loop reaches its entry. The lambdas fix the arguments
    // for each variant; the menu buttons use heights of 30, 31 or 32.
    const Output outputs[] = {
        {"ImgBGMain.jpg", MainBackground},
        {"ImgFrameBG.jpg", FrameBackground},
        {"ImgBtnN.bmp", [] { return PageButton(FaceState::Normal); }},
        {"ImgBtnH.bmp", [] { return PageButton(FaceState::Hover); }},
        {"ImgBtnD.bmp", [] { return PageButton(FaceState::Pressed); }},
        {"ImgBGProgress.jpg", ProgressBackground},
        {"ImgTutorial.jpg", Tutorial1},
        {"ImgBGAutorun.jpg", AutorunBackground},
        {"ImgBtnSetupWizardN.bmp",
         [] { return MenuButton("Setup Wizard", MenuIcon::Wizard, 32, false); }},
        {"ImgBtnSetupWizardD.bmp",
         [] { return MenuButton("Setup Wizard", MenuIcon::Wizard, 32, true); }},
        {"ImgBtnUGN.bmp", [] { return MenuButton("User Guide", MenuIcon::Guide, 31, false); }},
        {"ImgBtnUGD.bmp", [] { return MenuButton("User Guide", MenuIcon::Guide, 31, true); }},
        {"ImgBtnProductRegN.bmp",
         [] { return MenuButton("Product Registration", MenuIcon::Register, 30, false); }},
        {"ImgBtnProductRegD.bmp",
         [] { return MenuButton("Product Registration", MenuIcon::Register, 30, true); }},
        {"ImgBtnExitN.bmp", [] { return MenuButton("Exit", MenuIcon::Exit, 31, false); }},
        {"ImgBtnExitD.bmp", [] { return MenuButton("Exit", MenuIcon::Exit, 31, true); }},
        {"ImgTutorial2.jpg", Tutorial2},
        {"ImgBtnUG_UGN.jpg", [] { return SubItem("User Guide", false); }},
        {"ImgBtnUG_UGD.jpg", [] { return SubItem("User Guide", true); }},
        {"ImgBtnUG_QIGN.jpg", [] { return SubItem("Quick Installation Guide", false); }},
        {"ImgBtnUG_QIGD.jpg", [] { return SubItem("Quick Installation Guide", true); }},
        {"ImgsType.png", TypeIcons},
        {"IncBMP.png", [] { return Arrow(true); }},
        {"DecBMP.png", [] { return Arrow(false); }},
        {"AppIcon.png", AppIcon},
    };
    int failures = 0;
    for (const Output &o : outputs) {
        const QString name = QString::fromLatin1(o.file);
        const QString path = out.filePath(name);
        const QImage image = o.draw();
        bool ok = false;
        // .jpg goes to WriteJpeg and .bmp to WriteBmp24. Any other name, such as the .png entries,
        // falls to WritePng.
        if (name.endsWith(".jpg"))
            ok = WriteJpeg(image, path);
        else if (name.endsWith(".bmp"))
            ok = WriteBmp24(image, path);
        else
            ok = WritePng(image, path);
        // A failed write is reported and counted, but the loop goes on, so every file is still
        // tried.
        std::printf("%-24s %3d x %3d %s\n", o.file, image.width(), image.height(),
                    ok ? "" : "FAILED");
        failures += ok ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
