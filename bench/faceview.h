// A 3D view of the wavy face (wavyface.h) as the view benchmarks time it: a
// shown drawing surface on the surface scene's view and the face's surface
// drawn shaded in its geometric colour. Header-only.
#pragma once

#include "io/dataservices.h"
#include "render/shadermanager.h"
#include "render/surfacedrawable.h"
#include "support/surfacescene.h"
#include "views/opengldrawer.h"

#include <QtTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

// What every view benchmark sets up after its application: the benchmark
// library with the command line, the data services and the shader programs.
inline void startViewBenchmark(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    installDataServices();
    ShaderManager()->initShaders();
}

// Shows the drawer at w × h on the scene's view; false, said on stderr,
// without a display.
inline bool showFaceDrawer(COpenGLDrawer& drawer, int w, int h)
{
    drawer.m_nViewId = surfacescene::CSurfaceScene::kView;
    drawer.resize(w, h);
    drawer.show();
    if (QTest::qWaitForWindowExposed(&drawer))
        return true;
    std::fprintf(stderr, "no window (run under xvfb-run)\n");
    return false;
}

// The K = 1 surface of the n × n face block, shaded.
inline std::unique_ptr<CSurfaceDrawable> shadedFace(const surfacescene::CSurfaceScene& scene, qint64 face, qint64 n)
{
    auto surface = std::make_unique<CSurfaceDrawable>(scene.simulationId(), surfacescene::CSurfaceScene::kView, face,
                                                      DIRECTION_K, IVector3D(1, 1, 1), IVector3D(1, 1, 1),
                                                      IVector3D(n, n, 1));
    surface->setGeometricColor(true);
    surface->setDisplayType(DISPLAY_SHADED);
    return surface;
}
