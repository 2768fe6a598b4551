<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en_US">
<context>
    <name>MainWindow</name>
    <message>
        <source>KELVARO Visualizer</source>
        <translation>KELVARO 視訊展示台</translation>
    </message>
    <message>
        <source>Can't find the camera! Or camera invalid!</source>
        <translation>找不到攝影機！或攝影機無效！</translation>
    </message>
    <message>
        <source>Warnning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>檔案(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Item</source>
        <translation>物件(&amp;I)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>說明(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Rename</source>
        <translation>重新命名(&amp;R)</translation>
    </message>
    <message>
        <source>OCR as filename</source>
        <translation>以文字辨識結果命名</translation>
    </message>
    <message>
        <source>BCR as filename</source>
        <translation>以條碼辨識結果命名</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>WhiteBoard Mode</source>
        <translation>白板模式</translation>
    </message>
    <message>
        <source>Picture Mode</source>
        <translation>圖片模式</translation>
    </message>
    <message>
        <source>Video Mode</source>
        <translation>視訊模式</translation>
    </message>
    <message>
        <source>2Camera</source>
        <translation>雙攝影機</translation>
    </message>
    <message>
        <source>Two Sided</source>
        <translation>雙面</translation>
    </message>
    <message>
        <source>Start Record</source>
        <translation>開始錄影</translation>
    </message>
    <message>
        <source>Stop Record</source>
        <translation>停止錄影</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>錄影中</translation>
    </message>
    <message>
        <source>Save to Picture</source>
        <translation>儲存為圖片</translation>
    </message>
    <message>
        <source>Bring to &amp;Front</source>
        <translation>移到最上層(&amp;F)</translation>
    </message>
    <message>
        <source>Send to &amp;Back</source>
        <translation>移到最下層(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>刪除(&amp;D)</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>結束(&amp;X)</translation>
    </message>
    <message>
        <source>A&amp;bout</source>
        <translation>關於(&amp;B)</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>移動</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Extension</source>
        <translation>展開</translation>
    </message>
    <message>
        <source>Contraction</source>
        <translation>收合</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>資料夾</translation>
    </message>
    <message>
        <source>Remove Frame</source>
        <translation>去除黑邊</translation>
    </message>
    <message>
        <source>Remove BKG1</source>
        <translation>去除背景1</translation>
    </message>
    <message>
        <source>Remove BKG2</source>
        <translation>去除背景2</translation>
    </message>
    <message>
        <source>Remove BKG3</source>
        <translation>去除背景3</translation>
    </message>
    <message>
        <source>Auto Process</source>
        <translation>自動處理</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>儲存</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>另存新檔</translation>
    </message>
    <message>
        <source>Format Convert</source>
        <translation>格式轉換</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>匯出</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>列印</translation>
    </message>
    <message>
        <source>Print Preview</source>
        <translation>預覽列印</translation>
    </message>
    <message>
        <source>E-Mail</source>
        <translation>電子郵件</translation>
    </message>
    <message>
        <source>Fax to</source>
        <translation>傳真至</translation>
    </message>
    <message>
        <source>Video Set</source>
        <translation>視訊設定</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>裁切</translation>
    </message>
    <message>
        <source>OCR</source>
        <translation>文字辨識</translation>
    </message>
    <message>
        <source>To PDF</source>
        <translation>轉為 PDF</translation>
    </message>
    <message>
        <source>Color Scan</source>
        <translation>彩色掃描</translation>
    </message>
    <message>
        <source>Negat Scan</source>
        <translation>負片掃描</translation>
    </message>
    <message>
        <source>Gray Scan</source>
        <translation>灰階掃描</translation>
    </message>
    <message>
        <source>B/W Scan</source>
        <translation>黑白掃描</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>復原</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>還原</translation>
    </message>
    <message>
        <source>Mirror H</source>
        <translation>水平鏡像</translation>
    </message>
    <message>
        <source>Mirror V</source>
        <translation>垂直鏡像</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>繼續</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暫停</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Deskew</source>
        <translation>校正傾斜</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>粗體</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>斜體</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>底線</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>縮小</translation>
    </message>
    <message>
        <source>Turn Right</source>
        <translation>向右旋轉</translation>
    </message>
    <message>
        <source>Turn Left</source>
        <translation>向左旋轉</translation>
    </message>
    <message>
        <source>Fit View</source>
        <translation>符合視窗</translation>
    </message>
    <message>
        <source>Full Size</source>
        <translation>原始大小</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>選取</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>全螢幕</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Lock Screen</source>
        <translation>鎖定畫面</translation>
    </message>
    <message>
        <source>Capture to Picture</source>
        <translation>拍照</translation>
    </message>
    <message>
        <source>High Speed</source>
        <translation>高速</translation>
    </message>
    <message>
        <source>High Definition</source>
        <translation>高畫質</translation>
    </message>
    <message>
        <source>Image List</source>
        <translation>圖片清單</translation>
    </message>
    <message>
        <source>Capture a Picture</source>
        <translation>拍攝圖片</translation>
    </message>
    <message>
        <source>Local Picture</source>
        <translation>本機圖片</translation>
    </message>
    <message>
        <source>Slidora</source>
        <translation>Slidora 攝影機</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>編輯</translation>
    </message>
    <message>
        <source>Pointer type</source>
        <translation>指標類型</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>字型</translation>
    </message>
    <message>
        <source>toolbar</source>
        <translation>工具列</translation>
    </message>
    <message>
        <source>Text Color</source>
        <translation>文字色彩</translation>
    </message>
    <message>
        <source>Fill Color</source>
        <translation>填滿色彩</translation>
    </message>
    <message>
        <source>Line Color</source>
        <translation>線條色彩</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>透明度</translation>
    </message>
    <message>
        <source>Line Size</source>
        <translation>線條粗細</translation>
    </message>
    <message>
        <source>Erase Size</source>
        <translation>橡皮擦大小</translation>
    </message>
    <message>
        <source>transparent</source>
        <translation>透明</translation>
    </message>
    <message>
        <source>black</source>
        <translation>黑色</translation>
    </message>
    <message>
        <source>white</source>
        <translation>白色</translation>
    </message>
    <message>
        <source>red</source>
        <translation>紅色</translation>
    </message>
    <message>
        <source>blue</source>
        <translation>藍色</translation>
    </message>
    <message>
        <source>yellow</source>
        <translation>黃色</translation>
    </message>
    <message>
        <source>1 pound</source>
        <translation>1 點</translation>
    </message>
    <message>
        <source>3 pound</source>
        <translation>3 點</translation>
    </message>
    <message>
        <source>5 pound</source>
        <translation>5 點</translation>
    </message>
    <message>
        <source>10 pound</source>
        <translation>10 點</translation>
    </message>
    <message>
        <source>20 pound</source>
        <translation>20 點</translation>
    </message>
    <message>
        <source>30 pound</source>
        <translation>30 點</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>橢圓</translation>
    </message>
    <message>
        <source>Rect</source>
        <translation>矩形</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>三角形</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>畫筆</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>橡皮擦</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>掃描</translation>
    </message>
    <message>
        <source>Manage</source>
        <translation>管理</translation>
    </message>
    <message>
        <source> Edit </source>
        <translation> 編輯 </translation>
    </message>
    <message>
        <source>Projection</source>
        <translation>投影</translation>
    </message>
    <message>
        <source>Switch Camera</source>
        <translation>切換攝影機</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>對比</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>飽和度</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>銳利度</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>增益</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>曝光</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>預設</translation>
    </message>
    <message>
        <source>Focus</source>
        <translation>對焦</translation>
    </message>
    <message>
        <source>I Know</source>
        <translation>我知道了</translation>
    </message>
</context>
<context>
    <name>DiagramScene</name>
    <message>
        <source>Can't find the camera! Or camera invalid!</source>
        <translation>找不到攝影機！或攝影機無效！</translation>
    </message>
    <message>
        <source>Warnning</source>
        <translation>警告</translation>
    </message>
</context>
<context>
    <name>HelpTipDlg</name>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>I Know</source>
        <translation>我知道了</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>SystemSetting</name>
    <message>
        <source>Save picture Format</source>
        <translation>圖片儲存格式</translation>
    </message>
    <message>
        <source>Save video Format</source>
        <translation>視訊儲存格式</translation>
    </message>
    <message>
        <source>Save Position</source>
        <translation>儲存位置</translation>
    </message>
    <message>
        <source>UI Language</source>
        <translation>介面語言</translation>
    </message>
    <message>
        <source>Snaping sound</source>
        <translation>拍照聲音</translation>
    </message>
    <message>
        <source>Redefine</source>
        <translation>重新定義</translation>
    </message>
    <message>
        <source>area</source>
        <translation>區域</translation>
    </message>
</context>
<context>
    <name>OptionDlg</name>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
</context>
<context>
    <name>DialogAbout</name>
    <message>
        <source>About</source>
        <translation>關於</translation>
    </message>
    <message>
        <source>Copyright (C) KELVARO. All rights reserved.</source>
        <translation>版權所有 (C) KELVARO。保留所有權利。</translation>
    </message>
</context>
<context>
    <name>rbrowse</name>
    <message>
        <source>&amp;download</source>
        <translation>下載(&amp;D)</translation>
    </message>
    <message>
        <source>Download directorys or files</source>
        <translation>下載資料夾或檔案</translation>
    </message>
    <message>
        <source>&amp;open</source>
        <translation>開啟(&amp;O)</translation>
    </message>
    <message>
        <source>Open directorys or files</source>
        <translation>開啟資料夾或檔案</translation>
    </message>
</context>
</TS>
