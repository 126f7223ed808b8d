package quillmar;

/** A host that has a banner but no way to answer the game. */
public class SilentHost {
    public int banners;

    public void ShowBanner(int num) {
        ++banners;
    }
}
