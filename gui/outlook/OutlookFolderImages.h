#pragma once

class TImageList;

// The pictures of the folder kinds (the image indices of the folder tree and
// of TOutlookFolder::GetFolderType), 16 x 16. Needs the application object.
const TImageList& OutlookFolderImages();
