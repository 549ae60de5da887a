// The face composer's part library.
#include "editor/player_face.h"

#include "core/strings.h"
#include "gfx/sprite.h"

#include "core/safeguards.h"

namespace {

// A sprite of the file layer, or null when it cannot be loaded.
Sprite* LoadPart(Canvas* canvas, LoadClass* files, const char* name)
{
    int error = 0;
    Sprite* sprite = new Sprite(canvas, files, name, &error, nullptr, 0);
    // The constructor reports failure through error, so the object exists even then and has to be
    // deleted.
    if (error) {
        delete sprite;
        return nullptr;
    }
    return sprite;
}

// The series ends long before this; a bound for a library that answers every name.
constexpr int MAX_SERIES = 99;

}  // namespace

PlayerFace::PlayerFace(Canvas* canvas, LoadClass* files, int set) : background0(nullptr), background1(nullptr)
{
    background0 = LoadPart(canvas, files, "playerimages\\bg01_00.spr");
    background1 = LoadPart(canvas, files, "playerimages\\bg01_01.spr");
    const char letter = set == 1 ? 'w' : 'b';
    // Pushed before the files are loaded, so in list 05 file 01 becomes element 1, while in the
    // other lists it is element 0.
    lists[5].push_back({0, 0, nullptr});
    for (int list = 0; list < FACE_LISTS; list++)
        for (int n = 1; n <= MAX_SERIES; n++) {
            char name[64];
            // The running number comes first and the list second: set 1, number 3 of list 2 gives
            // "playerimages\w03_02.spr".
            FormatString(name, sizeof name, "playerimages\\%c%02d_%02d.spr", letter, n, list);
            Sprite* sprite = LoadPart(canvas, files, name);
            // The first gap ends the series: if number 04 is missing, 05 is not tried, so the
            // indices stay without holes.
            if (!sprite) break;
            lists[list].push_back({0, 0, sprite});
        }
}

PlayerFace::~PlayerFace()
{
    for (std::vector<FacePart>& list : lists)
        for (FacePart& part : list) delete part.sprite;
    delete background0;
    delete background1;
}

FacePart* PlayerFace::Element(int list, int index)
{
    if (list < 0 || list >= FACE_LISTS || index < 0 || index >= int(lists[list].size())) return nullptr;
    // Points into the list's vector, so it holds only while that list does not grow or shrink.
    return &lists[list][size_t(index)];
}

int PlayerFace::Count(int list) const { return list < 0 || list >= FACE_LISTS ? 0 : int(lists[list].size()); }

void PlayerFace::Draw(Canvas* canvas, int x, int y, const uint8_t p[FACE_LISTS])
{
    // The backgrounds ignore x and y; only the parts are placed relative to them.
    if (background0) background0->Draw(canvas, 0, 0);
    for (int list = 0; list < FACE_LISTS; list++) {
        // The lists are drawn in rising order, so parts of a later list cover those of an earlier
        // one.
        const FacePart* part = Element(list, p[list]);
        if (part && part->sprite) part->sprite->Draw(canvas, x + part->dx, y + part->dy);
    }
    if (background1) background1->Draw(canvas, 0, 0);
}

void PlayerFace::ResetOffsets()
{
    for (std::vector<FacePart>& list : lists)
        for (FacePart& part : list) part.dx = part.dy = 0;
}
