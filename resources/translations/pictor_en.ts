<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>DiagramScene</name>
    <message>
        <source>Can&apos;t find the camera! Or camera invalid!</source>
        <translation>Can&apos;t find the camera! Or camera invalid!</translation>
    </message>
    <message>
        <source>Warnning</source>
        <translation>Warnning</translation>
    </message>
    <message>
        <source>toolbar</source>
        <translation>toolbar</translation>
    </message>
    <message>
        <source>Can&apos;t find the main camera!</source>
        <translation>Can&apos;t find the main camera!</translation>
    </message>
    <message>
        <source>Can&apos;t find the second camera!</source>
        <translation>Can&apos;t find the second camera!</translation>
    </message>
    <message>
        <source>Initializing video,  please wait ...</source>
        <translation>Initializing video,  please wait ...</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Camera error!</source>
        <translation>Camera error!</translation>
    </message>
    <message>
        <source>Can&apos;t edit !</source>
        <translation>Can&apos;t edit !</translation>
    </message>
    <message>
        <source>Can&apos;t display !</source>
        <translation>Can&apos;t display !</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>The file does not exist.</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>The file is empty.</translation>
    </message>
    <message>
        <source>It is not a picture this program can read (%1).</source>
        <translation>It is not a picture this program can read (%1).</translation>
    </message>
    <message>
        <source>Can&apos;t open the picture &apos;%1&apos;.
%2</source>
        <translation>Can&apos;t open the picture &apos;%1&apos;.
%2</translation>
    </message>
</context>
<context>
    <name>DiagramScene2</name>
    <message>
        <source>Warnning</source>
        <translation>Warnning</translation>
    </message>
    <message>
        <source>Can&apos;t find the main camera!</source>
        <translation>Can&apos;t find the main camera!</translation>
    </message>
    <message>
        <source>Initializing video,  please wait ...</source>
        <translation>Initializing video,  please wait ...</translation>
    </message>
    <message>
        <source>Can&apos;t find the second camera!</source>
        <translation>Can&apos;t find the second camera!</translation>
    </message>
    <message>
        <source>Can&apos;t edit !</source>
        <translation>Can&apos;t edit !</translation>
    </message>
    <message>
        <source>Can&apos;t display !</source>
        <translation>Can&apos;t display !</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>KELVARO Visualizer</source>
        <translation>KELVARO Visualizer</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Item</source>
        <translation>&amp;Item</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>WhiteBoard Mode</source>
        <translation>WhiteBoard Mode</translation>
    </message>
    <message>
        <source>Picture Mode</source>
        <translation>Picture Mode</translation>
    </message>
    <message>
        <source>Video Mode</source>
        <translation>Video Mode</translation>
    </message>
    <message>
        <source>2Camera</source>
        <translation>2Camera</translation>
    </message>
    <message>
        <source>Two Sided</source>
        <translation>Two Sided</translation>
    </message>
    <message>
        <source>Start Record</source>
        <translation>Start Record</translation>
    </message>
    <message>
        <source>Stop Record</source>
        <translation>Stop Record</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>Save to Picture</source>
        <translation>Save to Picture</translation>
    </message>
    <message>
        <source>Bring to &amp;Front</source>
        <translation>Bring to &amp;Front</translation>
    </message>
    <message>
        <source>Send to &amp;Back</source>
        <translation>Send to &amp;Back</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>A&amp;bout</source>
        <translation>A&amp;bout</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>Move</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Extension</source>
        <translation>Extension</translation>
    </message>
    <message>
        <source>Contraction</source>
        <translation>Contraction</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Remove Frame</source>
        <translation>Remove Frame</translation>
    </message>
    <message>
        <source>Remove BKG1</source>
        <translation>Remove BKG1</translation>
    </message>
    <message>
        <source>Remove BKG2</source>
        <translation>Remove BKG2</translation>
    </message>
    <message>
        <source>Remove BKG3</source>
        <translation>Remove BKG3</translation>
    </message>
    <message>
        <source>Auto Process</source>
        <translation>Auto Process</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>Format Convert</source>
        <translation>Format Convert</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Print Preview</source>
        <translation>Print Preview</translation>
    </message>
    <message>
        <source>E-Mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Fax to</source>
        <translation>Fax to</translation>
    </message>
    <message>
        <source>Video Set</source>
        <translation>Video Set</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Crop</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>OCR</translation>
    </message>
    <message>
        <source>To PDF</source>
        <translation>To PDF</translation>
    </message>
    <message>
        <source>Color Scan</source>
        <translation>Color Scan</translation>
    </message>
    <message>
        <source>Negat Scan</source>
        <translation>Negat Scan</translation>
    </message>
    <message>
        <source>Gray Scan</source>
        <translation>Gray Scan</translation>
    </message>
    <message>
        <source>B/W Scan</source>
        <translation>B/W Scan</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Mirror H</source>
        <translation>Mirror H</translation>
    </message>
    <message>
        <source>Mirror V</source>
        <translation>Mirror V</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Deskew</source>
        <translation>Deskew</translation>
    </message>
    <message>
        <source>Capture to Picture</source>
        <translation>Capture to Picture</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Pointer type</source>
        <translation>Pointer type</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>toolbar</source>
        <translation>toolbar</translation>
    </message>
    <message>
        <source>Text Color</source>
        <translation>Text Color</translation>
    </message>
    <message>
        <source>Fill Color</source>
        <translation>Fill Color</translation>
    </message>
    <message>
        <source>Line Color</source>
        <translation>Line Color</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>Line Size</source>
        <translation>Line Size</translation>
    </message>
    <message>
        <source>Erase Size</source>
        <translation>Erase Size</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <source>Rect</source>
        <translation>Rect</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>Triangle</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Eraser</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Scan</translation>
    </message>
    <message>
        <source>Manage</source>
        <translation>Manage</translation>
    </message>
    <message>
        <source> Edit </source>
        <translation> Edit </translation>
    </message>
    <message>
        <source>Projection</source>
        <translation>Projection</translation>
    </message>
    <message>
        <source>Switch Camera</source>
        <translation>Switch Camera</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>Sharpness</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>Exposure</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>Focus</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Can&apos;t save the file &apos;%1&apos;.</source>
        <translation>Can&apos;t save the file &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Select a picture</source>
        <translation>Select a picture</translation>
    </message>
    <message>
        <source>image files(*.jpg *.bmp *.png *.tif)</source>
        <translation>image files(*.jpg *.bmp *.png *.tif)</translation>
    </message>
    <message>
        <source>Image was modified! Save the image? </source>
        <translation>Image was modified! Save the image? </translation>
    </message>
    <message>
        <source>Convert to other format</source>
        <translation>Convert to other format</translation>
    </message>
    <message>
        <source>Convert to PDF</source>
        <translation>Convert to PDF</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>These pictures could not be added to the PDF file:</source>
        <translation>These pictures could not be added to the PDF file:</translation>
    </message>
    <message>
        <source>Print preview</source>
        <translation>Print preview</translation>
    </message>
    <message>
        <source>The fax address is not a web address: </source>
        <translation>The fax address is not a web address: </translation>
    </message>
    <message>
        <source>Can&apos;t find microphone device,the audio will be ignored!</source>
        <translation>Can&apos;t find microphone device,the audio will be ignored!</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Saving video file... Please wait! don&apos;t do any thing!</source>
        <translation>Saving video file... Please wait! don&apos;t do any thing!</translation>
    </message>
    <message>
        <source>The recording failed: no file was saved.</source>
        <translation>The recording failed: no file was saved.</translation>
    </message>
    <message>
        <source>The sound was kept at </source>
        <translation>The sound was kept at </translation>
    </message>
    <message>
        <source>The video was saved without sound at </source>
        <translation>The video was saved without sound at </translation>
    </message>
    <message>
        <source>Record finished!</source>
        <translation>Record finished!</translation>
    </message>
    <message>
        <source>Record finished, Open the file now? file saved at </source>
        <translation>Record finished, Open the file now? file saved at </translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Open File</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Open Folder</translation>
    </message>
    <message>
        <source>Ctrl+R</source>
        <translation>Ctrl+R</translation>
    </message>
    <message>
        <source>Ctrl+F</source>
        <translation>Ctrl+F</translation>
    </message>
    <message>
        <source>Ctrl+B</source>
        <translation>Ctrl+B</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Ctrl+M</source>
        <translation>Ctrl+M</translation>
    </message>
    <message>
        <source>Ctrl+Alt+Shift+P</source>
        <translation>Ctrl+Alt+Shift+P</translation>
    </message>
    <message>
        <source>Ctrl+1</source>
        <translation>Ctrl+1</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>Ctrl+I</source>
        <translation>Ctrl+I</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Underline</translation>
    </message>
    <message>
        <source>Ctrl+U</source>
        <translation>Ctrl+U</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>Turn Right</source>
        <translation>Turn Right</translation>
    </message>
    <message>
        <source>Turn Left</source>
        <translation>Turn Left</translation>
    </message>
    <message>
        <source>Fit View</source>
        <translation>Fit View</translation>
    </message>
    <message>
        <source>Full Size</source>
        <translation>Full Size</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Select</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>Full Screen</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Lock Screen</source>
        <translation>Lock Screen</translation>
    </message>
    <message>
        <source>High Speed</source>
        <translation>High Speed</translation>
    </message>
    <message>
        <source>High Definition</source>
        <translation>High Definition</translation>
    </message>
    <message>
        <source>Image List</source>
        <translation>Image List</translation>
    </message>
    <message>
        <source>Capture a Picture</source>
        <translation>Capture a Picture</translation>
    </message>
    <message>
        <source>Local Picture</source>
        <translation>Local Picture</translation>
    </message>
    <message>
        <source>Slidora</source>
        <translation>Slidora</translation>
    </message>
    <message>
        <source>The mail could not be handed to a mail program: xdg-email was not found.</source>
        <translation>The mail could not be handed to a mail program: xdg-email was not found.</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>&amp;Rename</translation>
    </message>
    <message>
        <source>OCR as filename</source>
        <translation>OCR as filename</translation>
    </message>
    <message>
        <source>BCR as filename</source>
        <translation>BCR as filename</translation>
    </message>
    <message>
        <source>No mail program took the picture. Set up a mail program on this computer, then try E-Mail again.</source>
        <translation>No mail program took the picture. Set up a mail program on this computer, then try E-Mail again.</translation>
    </message>
    <message>
        <source>The picture is saved as %1 and is on the clipboard.</source>
        <translation>The picture is saved as %1 and is on the clipboard.</translation>
    </message>
</context>
<context>
    <name>NavigationDialog</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Presenter</source>
        <translation>Presenter</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>WiFiMode</source>
        <translation>WiFiMode</translation>
    </message>
    <message>
        <source>Bordane</source>
        <translation>Bordane</translation>
    </message>
    <message>
        <source>Visualizer</source>
        <translation>Visualizer</translation>
    </message>
    <message>
        <source>Resources</source>
        <translation>Resources</translation>
    </message>
    <message>
        <source>Desktop</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <source>Marking</source>
        <translation>Marking</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Capture</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>Scanner</source>
        <translation>Scanner</translation>
    </message>
    <message>
        <source>PIP</source>
        <translation>PIP</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>PPT</source>
        <translation>PPT</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Hide</translation>
    </message>
    <message>
        <source>Slatewin</source>
        <translation>Slatewin</translation>
    </message>
    <message>
        <source>The program started before is still running, please close it first!</source>
        <translation>The program started before is still running, please close it first!</translation>
    </message>
    <message>
        <source>Can&apos;t find the program </source>
        <translation>Can&apos;t find the program </translation>
    </message>
    <message>
        <source>Can&apos;t start the program </source>
        <translation>Can&apos;t start the program </translation>
    </message>
    <message>
        <source>Warnning</source>
        <translation>Warnning</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>No Brisel.dll file!</source>
        <translation>No Brisel.dll file!</translation>
    </message>
    <message>
        <source>Brisel.dll has no entry ftr_param_set!</source>
        <translation>Brisel.dll has no entry ftr_param_set!</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>Saving file...</source>
        <translation>Saving file...</translation>
    </message>
    <message>
        <source>Record finished!</source>
        <translation>Record finished!</translation>
    </message>
    <message>
        <source>Record finished, Open the file now? file saved at </source>
        <translation>Record finished, Open the file now? file saved at </translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>The presentation program %1 did not open within %2 seconds.</source>
        <translation>The presentation program %1 did not open within %2 seconds.</translation>
    </message>
</context>
<context>
    <name>RecordAreaBox</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
</context>
<context>
    <name>RecordSelectDialog</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>Full Screen</translation>
    </message>
    <message>
        <source>1024 x 768</source>
        <translation>1024 x 768</translation>
    </message>
    <message>
        <source>800 x 600</source>
        <translation>800 x 600</translation>
    </message>
    <message>
        <source>640 x 480</source>
        <translation>640 x 480</translation>
    </message>
    <message>
        <source>Rec Audio</source>
        <translation>Rec Audio</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>:/res/autohide1.ico</source>
        <translation>:/res/autohide1.ico</translation>
    </message>
    <message>
        <source>:/res/autohide0.ico</source>
        <translation>:/res/autohide0.ico</translation>
    </message>
    <message>
        <source>#d1c7b7</source>
        <translation>#d1c7b7</translation>
    </message>
</context>
<context>
    <name>defaultWifiDlg</name>
    <message>
        <source>select a wifi</source>
        <translation>select a wifi</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>set default wifi</source>
        <translation>set default wifi</translation>
    </message>
</context>
<context>
    <name>dlgIPSelect</name>
    <message>
        <source>选择视频源</source>
        <translation>Select Video Source</translation>
    </message>
</context>
<context>
    <name>pictor::PageAreaScene</name>
    <message>
        <source>jpeg files(*.jpg);;bmp  files(*.bmp);;png  files(*.png);;tiff files(*.tif)</source>
        <translation>jpeg files(*.jpg);;bmp  files(*.bmp);;png  files(*.png);;tiff files(*.tif)</translation>
    </message>
</context>
<context>
    <name>pictor::QSecCameraDialog</name>
    <message>
        <source>Capture</source>
        <translation>Capture</translation>
    </message>
    <message>
        <source>Switch</source>
        <translation>Switch</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Warnning</source>
        <translation>Warnning</translation>
    </message>
    <message>
        <source>Can&apos;t switch on compare mode!</source>
        <translation>Can&apos;t switch on compare mode!</translation>
    </message>
    <message>
        <source>The picture is on the clipboard: paste it into the other program with Ctrl+V.</source>
        <translation>The picture is on the clipboard: paste it into the other program with Ctrl+V.</translation>
    </message>
</context>
<context>
    <name>pictor::SecCameraVideoDialog</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>Capture</translation>
    </message>
    <message>
        <source>Switch</source>
        <translation>Switch</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>pictor::ZoomTipDialog</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>  1%  </source>
        <translation>  1%  </translation>
    </message>
</context>
</TS>
