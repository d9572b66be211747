// Only the host of a folder's shared precompiled header for its tests; it is never run.
int main()
{
    return 0;
}
